/*
 * Finds the print module and calls its zelcalcPrintDialog entry. loadDialog tries the folders
 * added by addPrintModuleFolder (last added first), then the program's folder, then
 * ZEL_PRINT_MODULE_DIR beneath it. It keeps the first entry that resolves, so later prints reuse
 * it without searching. runPrintDialog hands back the reason text loadDialog built when no folder
 * gave an entry.
 */
#include "qt/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>

namespace zel::ui {
namespace {

using DialogEntry = void (*)(QWidget*, const PrintSetup&, const std::function<void(Printer&)>&);

QStringList& extraFolders() {
    static QStringList folders;
    return folders;
}

// The module beside the program (the build), then where the program's
// installation keeps it: ZEL_PRINT_MODULE_DIR, relative to the program's
// folder ("../lib/x86_64-linux-gnu/zelcalc").
QStringList moduleFolders() {
    QStringList folders = extraFolders();
    const QDir program(QCoreApplication::applicationDirPath());
    folders << program.path() << program.filePath(QStringLiteral(ZEL_PRINT_MODULE_DIR));
    return folders;
}

DialogEntry loadDialog(QString& problem) {
    // Stays null after a failed search, so the next print searches again.
    static DialogEntry entry = nullptr;
    if (entry) return entry;
    QStringList tried;
    for (const QString& folder : moduleFolders()) {
        const QString file = QDir(folder).filePath(QStringLiteral("zelcalc-print.so"));
        if (!QFile::exists(file)) continue;
        // The resolved pointer outlives this object, since a QLibrary's destructor does not unload
        // the library.
        QLibrary module(file);
        entry = reinterpret_cast<DialogEntry>(module.resolve("zelcalcPrintDialog"));
        if (entry) return entry;
        // A file that exists but cannot be loaded or lacks the entry adds its loader message, and
        // the next folder is tried.
        tried << module.errorString();
    }
    // "Not found" only when no folder had the file; otherwise every loader message, joined by ";
    // ".
    problem = tried.isEmpty() ? QStringLiteral("Модуль печати zelcalc-print.so не найден.")
                              : QStringLiteral("Модуль печати не загружается: ") +
                                    tried.join(QStringLiteral("; "));
    return nullptr;
}

}  // namespace

QString runPrintDialog(QWidget* parent, const PrintSetup& setup,
                       const std::function<void(Printer&)>& print) {
    QString problem;
    if (const DialogEntry entry = loadDialog(problem)) entry(parent, setup, print);
    return problem;
}

void addPrintModuleFolder(const QString& folder) {
    // Prepended, so the folder added last is searched first.
    extraFolders().prepend(folder);
}

}  // namespace zel::ui
