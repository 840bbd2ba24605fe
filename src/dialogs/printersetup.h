#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx {

// Picks this workstation's statement printer and label printer and keeps them in Login.ini.
// Create it with the calling screen as owner, style it, call prg_run. Callers that cache a printer
// index drop it after an OK, so their next print looks the printer up by name again.
class TPRTSETF : public QDialog {
    Q_OBJECT
public:
    // Writes one value of Login.ini beside the executable.
    using IniWriter = std::function<void(const QString& section, const QString& key, const QString& value)>;
    // Runs a print dialog starting at the printer named current; the chosen printer's full name,
    // or nothing when the user cancelled.
    using PrinterChooser = std::function<std::optional<QString>(QWidget* parent, const QString& current)>;

    // Without a writer the names go to Login.ini beside the executable; without a chooser the
    // platform's print dialog asks.
    explicit TPRTSETF(QWidget* owner, IniWriter writeIni = {}, PrinterChooser choosePrinter = {});

    // Shows the dialog with the workstation's printers, StmtPrinter and LabelPrinter. OK after a
    // save, which has written both names to Login.ini ([SET] PRT_NAME, PRT_SLIP) and into the
    // globals, so the next print of every screen uses them; Cancel keeps the old names everywhere.
    int prg_run();
    // The same over the given names instead of the globals.
    int prg_run(QString& stmtPrinter, QString& labelPrinter);

    // The platform's print dialog over the installed printers and a PDF file: the chosen printer's
    // name or the file's path (see platform/report/printers.h). Nothing when the user chose
    // neither; on a machine without a printer that is said in a message.
    static std::optional<QString> ChoosePrinterByDialog(QWidget* parent, const QString& current);

    void FormShow();
    void BtnLocPrnClick();
    void Btn_PaperClick();
    void btn_postClick();
    void btn_cancClick();
    void WritePrinterIni();

    QToolButton* btn_post = nullptr;
    QToolButton* btn_canc = nullptr;
    QLineEdit* edt_printer = nullptr; // statement printer
    QPushButton* BtnLocPrn = nullptr;
    QLineEdit* edt_paper = nullptr; // label printer
    QPushButton* Btn_Paper = nullptr;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(QLineEdit* field, QPushButton* button);
    static void showState(QPushButton* button, bool printerSet);

    IniWriter writeIni_;
    PrinterChooser choosePrinter_;
    QString* stmtPrinter_ = nullptr;
    QString* labelPrinter_ = nullptr;
};

} // namespace dx
