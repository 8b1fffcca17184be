// The QA access code is a build setting: without one the QA mode never turns on.
#include "settings/vdAppConfig.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class vdAppConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = vdSetQAAccessCode(QString());
    m_hadVar = qEnvironmentVariableIsSet("QA_TESTING");
    m_var = qgetenv("QA_TESTING");
  }
  void TearDown() override {
    vdSetQAAccessCode(m_saved);
    if (m_hadVar)
      qputenv("QA_TESTING", m_var);
    else
      qunsetenv("QA_TESTING");
  }
  QString m_saved;
  bool m_hadVar = false;
  QByteArray m_var;
};

TEST_F(vdAppConfigTest, QaModeNeedsAConfiguredCodeAndAnExactMatch) {
  // A code made up here, so no code is ever written into the sources.
  const QString code = QString::number(QRandomGenerator::global()->bounded(10000000, 99999999));
  struct Case {
    const char* name;
    QString configured;
    const char* variable;  // null: unset
    QString value;
    bool expected;
  };
  const Case cases[] = {
      {"no code configured, variable empty", QString(), "set", QString(), false},
      {"no code configured, variable unset", QString(), nullptr, QString(), false},
      {"exact match", code, "set", code, true},
      {"longer value", code, "set", code + "0", false},
      {"shorter value", code, "set", code.left(7), false},
      {"variable unset", code, nullptr, QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vdSetQAAccessCode(c.configured);
    if (c.variable)
      qputenv("QA_TESTING", c.value.toUtf8());
    else
      qunsetenv("QA_TESTING");
    EXPECT_EQ(vdIsQATestingMode(), c.expected);
  }
}

}  // namespace
