/*
 * Redirects everything the settings code reads or writes into one temporary folder and puts it
 * back after the test. SetUp() creates that folder first, because the registry file and the
 * private home both lie in it, and TearDown() deletes it last. Between the two, the helpers place
 * files and registry values before a road runs and read them back afterwards. The expected default
 * file is spelled out by hand, so the program's writer is compared with an independent text.
 */
#include "settings/vdSettingsTestEnv.h"

#include "common/vdUtils.h"
#include "settings/vdOptionsSheet.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdStrings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

void vdSettingsTestEnv::SetUp() {
  QStandardPaths::setTestModeEnabled(true);
  m_dir = std::make_unique<QTemporaryDir>();
  // A failure here leaves SetUp() and googletest skips the test body, so no test runs with paths
  // that were not redirected.
  ASSERT_TRUE(m_dir->isValid());
  vdRegistry::UseFile(m_dir->filePath(QStringLiteral("registry.ini")));
  // A home of the test's own: the application-data folder (and so the default settings path)
  // lies below it, so tests running side by side never share a settings file.
  m_savedHome = qgetenv("HOME");
  QDir().mkpath(m_dir->filePath(QStringLiteral("home")));
  // Has to come before the vdGetAppDataFolder() calls below, which would otherwise name a folder
  // in the user's home.
  qputenv("HOME", m_dir->filePath(QStringLiteral("home")).toLocal8Bit());
  // Two removals, because the name may belong to a folder or, as in the failed-write test, to a
  // plain file; each call handles one kind.
  QDir(vdGetAppDataFolder() + QStringLiteral("/Vandrel")).removeRecursively();
  QFile::remove(vdGetAppDataFolder() + QStringLiteral("/Vandrel"));
  m_messages = std::make_unique<vdMessageRecorder>();
}

void vdSettingsTestEnv::TearDown() {
  m_messages.reset();
  // Done while HOME still points to the private home, so the deletion cannot reach a folder of the
  // user's.
  QDir(vdGetAppDataFolder() + QStringLiteral("/Vandrel")).removeRecursively();
  QFile::remove(vdGetAppDataFolder() + QStringLiteral("/Vandrel"));
  // The registry file lies inside m_dir, so it is let go before the folder is deleted.
  vdRegistry::UseFile(QString());
  qputenv("HOME", m_savedHome);
  m_dir.reset();
}

QString vdSettingsTestEnv::TempPath(const QString& name) const { return m_dir->filePath(name); }

// A file that cannot be opened gives the same empty array as an empty file; use
// QFileInfo::exists() to tell them apart.
QByteArray vdSettingsTestEnv::ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

void vdSettingsTestEnv::WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // The fatal assertion leaves just this helper, and the calling test goes on. The parent folder
  // has to exist already.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QString vdSettingsTestEnv::RegistryPath() {
  QString path;
  // The result is not checked: without a stored value the path stays empty, which is what the
  // tests compare with.
  vdOptionsSheet::ReadSettingsPath(&path);
  return path;
}

void vdSettingsTestEnv::SetRegistryPath(const QString& path) {
  ASSERT_TRUE(vdRegistry::WriteString(vdRegistry::ProgramKey(), QStringLiteral("SettingsPath"), path));
}

QString vdSettingsTestEnv::DefaultPath() { return vdGetDefaultSettingsPath(QStringLiteral("Vandrel")); }

// A single message gives its bare text, so comparing the result with one string also proves that
// no second message was recorded.
QString vdSettingsTestEnv::MessageTexts() const {
  QStringList texts;
  for (const vdMessageRecord& m : m_messages->Messages()) texts << m.text;
  return texts.join(u'|');
}

// Compared byte for byte, so tabs, line ends, element order and the leading blanks in " 0" and "
// 2" all count. A changed default has to be changed here too.
QByteArray vdSettingsTestEnv::GoldenDefaults() {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarnSettings version=\"2.5\">\n";
  x += "\t<Preferences>\n\t\t<Method>Ray</Method>\n\t\t<Thickness>Diameter</Thickness>\n"
       "\t\t<Probe>PointClick</Probe>\n\t\t<AverageThicknessMethod/>\n\t</Preferences>\n";
  x += "\t<ColorBand>\n\t\t<Interval>4</Interval>\n\t\t<Colors>\n";
  const int colors[4][3] = {{255, 147, 45}, {159, 255, 45}, {45, 255, 135}, {45, 172, 255}};
  for (int i = 0; i < 4; ++i) {
    // The element number starts at 1: i = 1 gives Color2 with 159, 255, 45. A single arg() call
    // fills both places of %1, the opening and the closing tag.
    x += QStringLiteral("\t\t\t<Color%1>\n\t\t\t\t<Red>%2</Red>\n\t\t\t\t<Green>%3</Green>\n"
                        "\t\t\t\t<Blue>%4</Blue>\n\t\t\t</Color%1>\n")
             .arg(i + 1)
             .arg(colors[i][0])
             .arg(colors[i][1])
             .arg(colors[i][2])
             .toUtf8();
  }
  x += "\t\t</Colors>\n";
  // The five groups differ in their element name alone, with status 0 and both limits at -1 in
  // five decimals.
  for (const char* group : {"TckRay", "TckSphere", "Section2DRay", "Section2DSphere", "Section3D"}) {
    x += QStringLiteral("\t\t<%1>\n\t\t\t<Status>0</Status>\n\t\t\t<MinVal>-1.00000</MinVal>\n"
                        "\t\t\t<MaxVal>-1.00000</MaxVal>\n\t\t</%1>\n")
             .arg(QLatin1String(group))
             .toUtf8();
  }
  x += "\t</ColorBand>\n";
  x += "\t<CriticalThickness>\n\t\t<Animation>0</Animation>\n"
       "\t\t<CriticalRegionView>ViewRegion</CriticalRegionView>\n\t\t<ViewAngle> 0</ViewAngle>\n"
       "\t</CriticalThickness>\n";
  x += "\t<Display>\n\t\t<BkgroundColorStatus>0</BkgroundColorStatus>\n\t\t<BackgroundColor>\n"
       "\t\t\t<Red>0</Red>\n\t\t\t<Green>64</Green>\n\t\t\t<Blue>128</Blue>\n\t\t</BackgroundColor>\n"
       "\t\t<DecimalPlaces>2</DecimalPlaces>\n\t\t<DisplayOrigin>0</DisplayOrigin>\n"
       "\t\t<ShowWarnings>1</ShowWarnings>\n\t\t<ReportImageScaleFactor> 2</ReportImageScaleFactor>\n"
       "\t</Display>\n";
  x += "\t<PLM>\n\t\t<PLMTracking>Disable</PLMTracking>\n\t\t<LogUserInfo>0</LogUserInfo>\n"
       "\t\t<LogDateTime>0</LogDateTime>\n\t</PLM>\n";
  x += "</TarnSettings>\n";
  return x;
}
