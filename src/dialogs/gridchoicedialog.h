#pragma once
#include <QDialog>
#include <QString>

class QPushButton;

namespace dx {

// Asks which grid of a two-grid screen goes to the spreadsheet. Create it with the calling screen
// as owner (on the stack or owned by the caller), call prg_run, read the answer.
class TEXCELF : public QDialog {
    Q_OBJECT
public:
    explicit TEXCELF(QWidget* owner = nullptr);

    // OK with shareKey "1" (upper grid), "2" (lower grid) or "3" (both); Cancel leaves shareKey alone.
    int prg_run(QString& shareKey);

    QPushButton* btn_up = nullptr;
    QPushButton* btn_down = nullptr;
    QPushButton* btn_updown = nullptr;
    QPushButton* btn_cancel = nullptr;

public slots:
    void reject() override;

private:
    void choose(const QString& key);
    QString choice_;
};

} // namespace dx
