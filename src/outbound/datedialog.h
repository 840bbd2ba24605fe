#pragma once
// A small modal dialog around one date: the generation date of the parcel register and the
// posting date of the new-book distribution. Enter runs the main button, Esc closes.
#include <QDialog>

class QBoxLayout;
class QDateEdit;
class QPushButton;

namespace dx {

class DateAskDialog : public QDialog {
    Q_OBJECT
public:
    DateAskDialog(QWidget* owner, const QString& caption, const QString& dateLabel, const QString& okText,
                  const QString& closeText);

    QDateEdit* edt_date;
    QPushButton* btn_ok;
    QPushButton* btn_close;

    int prg_run();
    // The main button; a member refuses or runs its work and closes with OK.
    virtual void OkClick() = 0;

protected:
    QBoxLayout* body() const { return m_body; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    QBoxLayout* m_body;
};

} // namespace dx
