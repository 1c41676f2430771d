#pragma once
// The printer the user chose with the print-setup command; every print job
// and preview of the program starts with it. (Paper and orientation come
// from each sheet's own page setup.)

#include <QString>
#include <QStringList>

#include <thread>

class QPrinter;
class QWidget;

namespace platform {

// Gives `printer` the chosen printer (nothing when none was chosen or it is
// no longer installed).
void applyPrintSetup(QPrinter& printer);
// The chosen printer's name, empty for the system's default.
QString chosenPrinter();
void setChosenPrinter(const QString& name);

// The print-setup dialog: the installed printers, the chosen one selected.
// The choice is kept when the user accepts; answers whether he did.
bool runPrintSetupDialog(QWidget* parent);

// The toolkit's printer support (its plugin, with the print system's
// libraries under it) loaded on a thread of its own, from when the program
// starts: loaded by the first printer made, it held the window's thread
// for the first print preview's longest part, more on a busy machine.
// Only the libraries are loaded there; the window's first printer still
// makes the support and asks the print system for its printers, without
// loading them. The object waits for the load as it goes.
class PrinterSupportLoad {
public:
    PrinterSupportLoad();
    ~PrinterSupportLoad();
    PrinterSupportLoad(const PrinterSupportLoad&) = delete;
    PrinterSupportLoad& operator=(const PrinterSupportLoad&) = delete;

    // Waits for the load; the plugin files loaded.
    QStringList wait();

private:
    std::thread m_thread;
    QStringList m_loaded;
};

} // namespace platform
