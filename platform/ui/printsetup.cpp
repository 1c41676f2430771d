/*
 * Keeps one printer name for the whole program in a function-local static, which the setup dialog
 * or setChosenPrinter sets and applyPrintSetup hands to each native-format printer before it is
 * used. The dialog lists the installed printers after an entry for the system default (empty
 * data), preselects the kept choice and stores the selection only when accepted.
 * PrinterSupportLoad starts a thread on construction that loads every library found in each
 * library path's printsupport folder; wait or the destructor joins it, and m_loaded may be read
 * only after that join.
 */
#include "platform/ui/printsetup.h"

#include "platform/ui/translations.h"


#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLibrary>
#include <QPluginLoader>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

QString& chosen()
{
    static QString name;
    return name;
}

} // namespace

QString chosenPrinter()
{
    return chosen();
}

void setChosenPrinter(const QString& name)
{
    chosen() = name;
}

void applyPrintSetup(QPrinter& printer)
{
    // A PDF printer keeps its own output, and an empty choice leaves the system default in place.
    if (chosen().isEmpty() || printer.outputFormat() != QPrinter::NativeFormat)
        return;
    // A printer removed since it was chosen is skipped, so the printer keeps its default rather
    // than an unknown name.
    if (QPrinterInfo::availablePrinterNames().contains(chosen()))
        printer.setPrinterName(chosen());
}

bool runPrintSetupDialog(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    auto* layout = new QFormLayout(&dialog);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    auto* list = new QComboBox(&dialog);
    list->addItem(QStringLiteral("默认打印机"), QString());
    for (const QString& name : printers)
        list->addItem(name, name);
    // findData gives -1 when the kept name is no longer installed, which falls back to index 0,
    // the default entry.
    list->setCurrentIndex(std::max(0, list->findData(chosen())));
    layout->addRow(QStringLiteral("打印机："), list);
    if (printers.isEmpty())
        layout->addRow(new QLabel(QStringLiteral("没有安装打印机；可以打印到 PDF 文件。"), &dialog));
    layout->addRow(okCancelButtons(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setChosenPrinter(list->currentData().toString());
    return true;
}

PrinterSupportLoad::PrinterSupportLoad()
{
    // Where the toolkit looks for the plugin when the first printer is made.
    QStringList folders;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/printsupport");
    // m_loaded is written only on this thread; reading it before the join would race with the
    // loop.
    m_thread = std::thread([this, folders] {
        for (const QString& folder : folders) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files)) {
                if (!QLibrary::isLibrary(name))
                    continue;
                // Never unloaded: the toolkit's own loader finds it loaded.
                QPluginLoader plugin(dir.absoluteFilePath(name));
                if (plugin.load())
                    m_loaded << plugin.fileName();
            }
        }
    });
}

PrinterSupportLoad::~PrinterSupportLoad()
{
    wait();
}

QStringList PrinterSupportLoad::wait()
{
    // Without this check a second wait, or the destructor after one, would join twice; it returns
    // the same list instead.
    if (m_thread.joinable())
        m_thread.join();
    return m_loaded;
}

} // namespace platform
