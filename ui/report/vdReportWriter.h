// Publishing a report: the file dialog, the report folder and what goes into it.
//
// For a chosen file P ending ".xml" the folder D is P without ".xml". D receives the entries'
// pictures and either "right.xml" with the six support files of the installation (frame set,
// stylesheet, logo, XSL), after which D/main.htm is opened through the shell seam (interactive
// message mode only), or, without the default stylesheet, the text under P's own file name.
// Every file goes through a temporary file beside it and a rename.
#pragma once

#include <QString>
#include <vector>

class vdReportEntry;
struct vdReportWriteContext;

// 0 when cancelled or the path does not end in ".xml", else vdReportWriteFolder's answer.
int vdReportPublish(const std::vector<vdReportEntry*>& entries);
// The save dialog (default extension "xml", filter "xml (*.xml)|*.xml||", overwrite prompt): the
// path, its last four characters and the box state; false when cancelled.
bool vdReportChooseFile(QString* path, QString* extension, bool* openWithXsl);
// 1 when the report was written; 0 (after message 61491 or 61574 with the path) when the folder
// or the text could not be written.
int vdReportWriteFolder(const std::vector<vdReportEntry*>& entries, const QString& path, bool openWithXsl);
// The same with an explicit writing context (tests: injected user and date); its folder is set here.
int vdReportWriteFolder(const std::vector<vdReportEntry*>& entries, const QString& path, bool openWithXsl,
                        vdReportWriteContext* context);
