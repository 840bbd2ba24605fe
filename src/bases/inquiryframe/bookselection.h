#pragma once
// The multi-book selection of the receipt and issue inquiries: a title part is asked for, the
// publisher's books in use whose title contains it (blanks removed and upper-cased on both sides)
// are ticked in the multi-pick list, and the ticked codes accumulate, in the order chosen, until
// "Clear". The search binds them as one array (GOOD_CODE = ANY(:CODES)).
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace dx::mw {
struct SqlRequest;
}

namespace dx::inquiry {

struct PickedBook {
    QString goodCode;
    QString bookName;
};

// The multi-pick over the candidates: the ticked rows in the candidates' order, or nothing when
// the pick was cancelled or found no candidate.
using BookPicker = std::function<std::optional<QList<PickedBook>>(const mw::SqlRequest& candidates)>;
// The picker in force (default: the multi-pick dialog with layout "GOOD_MST_CHK"); tests replace
// it and get the previous one back.
BookPicker SetBookPicker(BookPicker picker);

// The candidates for a typed title part: the publisher's books in use of the user's group.
mw::SqlRequest BookCandidatesSql(const QString& pubCode, const QString& typed);
// A title part as the title column is compared: blanks removed, upper case.
QString NormalisedTitle(const QString& text);

class BookSelection : public QWidget {
    Q_OBJECT
public:
    explicit BookSelection(QWidget* parent = nullptr);

    QLineEdit* edt_book_name; // read-only; F1 and its button pick books
    QToolButton* button;
    QToolButton* btn_clear;

    // Where the publisher comes from; without one the pick says so and stops, unless
    // requirePublisher is off (the period sales lines pick without a publisher).
    std::function<QString()> publisher;
    bool requirePublisher = true;

    // The button or F1: ask for a title part, pick, append the ticked books.
    void Pick();
    void Clear();

    QStringList codes() const { return m_codes; }
    int count() const { return int(m_codes.size()); }
    // The codes as one bound value: NULL when none is chosen (every book).
    QVariant codesParam() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();

    QStringList m_codes;
    QString m_firstTitle;
};

} // namespace dx::inquiry
