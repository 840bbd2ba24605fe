/*
 * Lets the user enter a year and month, typed into a masked line edit or picked from a small
 * pop-up grid. The edit turns its masked display into "YYYYMM" and back, and completes or replaces
 * the month when Enter is pressed or the focus moves on. The drop button builds a fresh pop-up per
 * click, gives it the starting month and the edit to answer to, and shows it last, because the
 * pop-up reads them while being shown. A double-click on a month writes it into the edit and
 * closes the pop-up.
 */
#include "dialogs/calendarmonth.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace dx {

namespace {

namespace text {
const QString yearSuffix = QStringLiteral("년");
} // namespace text

// "YYYY-MM" where every digit may be left blank; the dash is not part of the value.
const QString monthMask = QStringLiteral("0000-00;_");
// Must be the same character as the one after the semicolon in monthMask, because text() looks for
// it to find the positions left blank.
constexpr QChar maskBlank = u'_';

constexpr int GridColumns = 3;
constexpr int GridRows = 4;
constexpr int CellWidth = 24;
constexpr int CellHeight = 17;
const QColor headerColour(0x00, 0x00, 0xA0);

// A whole number: leading blanks, then digits only.
bool readWhole(QStringView s, int* value) {
    // Only leading blanks are skipped: " 3" reads as 3, while "3 " fails on its trailing blank in
    // the digit check.
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    *value = s.toInt();
    return true;
}

// Pads with zeros to the fixed width the other functions cut at, so year 2024 and month 3 give
// "202403".
QString yearMonthText(int year, int month) {
    return QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

QString currentMonthText() {
    const QDate today = QDate::currentDate();
    return yearMonthText(today.year(), today.month());
}

// Month numbers centred, 3 pixels below the top of the cell; the selected cell blue with white text.
class MonthCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? QColor(Qt::blue) : QColor(Qt::white));
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                          index.data().toString());
        painter->restore();
    }
};

} // namespace

bool IsDateText(const QString& text) {
    // Also sorts out half-typed months: "2024" + "01" has six characters and fails here, "2024 3"
    // + "01" passes with month 3, and "202413" + "01" is long enough but no date. Characters after
    // the eighth are ignored.
    if (text.size() < 8) return false;
    int year = 0, month = 0, day = 0;
    const QStringView v(text);
    if (!readWhole(v.mid(0, 4), &year) || !readWhole(v.mid(4, 2), &month) || !readWhole(v.mid(6, 2), &day))
        return false;
    return year >= 1 && QDate::isValid(year, month, day);
}

// ---- TSpeedButton1

TSpeedButton1::TSpeedButton1(TCalendarMonth* edit) : QToolButton(edit), FEdit(edit) {
    setObjectName(QStringLiteral("TSpeedButton1"));
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setIcon(QIcon(QStringLiteral(":/dialogs/calendar.svg")));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setCursor(Qt::ArrowCursor); // not the edit's text cursor while over the button
    resize(22, 27);
    connect(this, &QToolButton::clicked, this, &TSpeedButton1::openPopup);
}

void TSpeedButton1::openPopup() {
    if (FForm) FForm->close();
    auto* cal = new Tcal(this);
    const QString current = FEdit->text();
    // "01" serves as the day, so that a valid month passes as a date. "2024 3" opens the pop-up at
    // March 2024; an edit that fails the test opens it at today's month.
    if (IsDateText(current + QStringLiteral("01"))) {
        cal->Year_ = current.left(4).trimmed().toInt();
        cal->Month_ = current.mid(4, 2).trimmed().toInt();
    } else {
        const QDate today = QDate::currentDate();
        cal->Year_ = today.year();
        cal->Month_ = today.month();
    }
    cal->return_cale = FEdit;
    cal->setGeometry(QRect(FEdit->mapToGlobal(QPoint(0, FEdit->height())), cal->size()));
    FForm = cal;
    // Comes last: Tcal::showEvent takes Year_ and Month_ over into the header and the grid.
    cal->show();
}

// ---- TCalendarMonth

TCalendarMonth::TCalendarMonth(QWidget* parent) : QLineEdit(parent) {
    setInputMask(monthMask);
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    // The button has to exist before any resize event arrives, since resizeEvent calls
    // SetEditRect, which places it.
    FButtons = new TSpeedButton1(this);
    resize(sizeHint());
    // Qt holds back the resize event of a widget that is not shown yet, so the button is placed
    // here directly.
    SetEditRect();
}

QSize TCalendarMonth::sizeHint() const {
    // Wide enough for "YYYY-MM" beside the drop button in the font the edit has, never narrower
    // than the 80 pixels it always had.
    ensurePolished();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QMargins m = textMargins();
    // Inside its frame a line edit keeps 2 pixels on either side and one for the cursor.
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("0000-00")) + 2 * 2 + 1 + m.left() + m.right(),
                     fontMetrics().height());
    const int width = style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, this).width();
    return {qMax(80, width), QLineEdit::sizeHint().height()};
}

void TCalendarMonth::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        if (!parentWidget() || !parentWidget()->layout()) resize(sizeHint());
    }
}

QString TCalendarMonth::text() const {
    // The base text() drops blank positions, which would make "2024-_3" and "2024-3_" look alike;
    // displayText() keeps each digit in its place.
    const QString shown = displayText(); // "YYYY-MM" with blanks where nothing was typed
    QString digits;
    // Index 4 is the dash. "2024-_3" becomes "2024 3", and "2024-__" becomes "2024" once the
    // trailing blanks are cut.
    for (int i : {0, 1, 2, 3, 5, 6}) {
        const QChar c = i < shown.size() ? shown.at(i) : maskBlank;
        digits += c == maskBlank ? QChar(u' ') : c;
    }
    while (!digits.isEmpty() && digits.back() == u' ')
        digits.chop(1);
    return digits.trimmed().isEmpty() ? QString() : digits;
}

void TCalendarMonth::setText(const QString& yyyymm) {
    QLineEdit::setText(yyyymm);
}

void TCalendarMonth::NormalizeMonth() {
    const QString current = text();
    // "2024 3" is rewritten as "202403". An empty edit leaves only "01" to test, which is too
    // short, so it takes the current month and does not stay empty.
    if (IsDateText(current + QStringLiteral("01"))) {
        setText(yearMonthText(current.left(4).trimmed().toInt(), current.mid(4, 2).trimmed().toInt()));
    } else {
        setText(currentMonthText());
    }
}

void TCalendarMonth::focusOutEvent(QFocusEvent* event) {
    // Opening the pop-up or switching windows is not leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        NormalizeMonth();
    // The base class emits editingFinished from here, so the month has to be normalized first for
    // listeners to read the final value.
    QLineEdit::focusOutEvent(event);
}

void TCalendarMonth::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) NormalizeMonth();
    QLineEdit::keyPressEvent(event);
}

void TCalendarMonth::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    SetEditRect();
}

void TCalendarMonth::SetEditRect() {
    // The button ends 5 pixels short of the right edge: in an edit 100 wide it starts at 100 - 22
    // - 5 = 73. qMax keeps the height from going negative in a very low edit.
    FButtons->setGeometry(width() - FButtons->width() - 5, 0, FButtons->width(), qMax(0, height() - 5));
    // Keep the text clear of the button; the line edit centres it vertically itself.
    setTextMargins(0, 0, FButtons->width() + 2, 0);
}

// ---- Tcal

Tcal::Tcal(QWidget* owner) : QFrame(owner, Qt::Popup) {
    // openPopup creates a new pop-up per click, so a closed one must free itself; the QPointer
    // FForm then turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedSize(77, 93);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* header = new QWidget(this);
    header->setGeometry(1, 1, 75, 22);
    header->setAutoFillBackground(true);
    QPalette headerPal = header->palette();
    headerPal.setColor(QPalette::Window, headerColour);
    headerPal.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(headerPal);

    SpeedButton1 = new QToolButton(header);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setArrowType(Qt::LeftArrow);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(1, 3, 16, 16);
    // Steps from the year on display, kept in the label's "tag", and not from Year_, which holds
    // just the starting year. At MinYear the click does nothing.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (Year_level->property("tag").toInt() > MinYear) showYear(Year_level->property("tag").toInt() - 1);
    });

    Year_level = new QLabel(header);
    Year_level->setObjectName(QStringLiteral("Year_level"));
    Year_level->setAlignment(Qt::AlignCenter);
    Year_level->setGeometry(17, 0, 41, 22);

    SpeedButton2 = new QToolButton(header);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setArrowType(Qt::RightArrow);
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setGeometry(58, 3, 16, 16);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (Year_level->property("tag").toInt() < MaxYear) showYear(Year_level->property("tag").toInt() + 1);
    });

    StringGrid1 = new QTableWidget(GridRows, GridColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(2, 24, GridColumns * CellWidth, GridRows * CellHeight);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(CellWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(CellHeight);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setShowGrid(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setItemDelegate(new MonthCellDelegate(StringGrid1));
    QFont cellFont = StringGrid1->font();
    cellFont.setPixelSize(11);
    StringGrid1->setFont(cellFont);
    for (int m = 1; m <= 12; ++m) {
        auto* item = new QTableWidgetItem(QString::number(m));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Month 8 goes to row 7 / 3 = 2, column 7 % 3 = 1; pickAt reverses this as 1 + 2 * 3 + 1 =
        // 8.
        StringGrid1->setItem((m - 1) / GridColumns, (m - 1) % GridColumns, item);
    }
    // A table's mouse events arrive at its viewport, so a filter on the table itself would miss
    // them.
    StringGrid1->viewport()->installEventFilter(this);
}

void Tcal::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    showYear(Year_);
    if (Month_ >= 1 && Month_ <= 12)
        StringGrid1->setCurrentCell((Month_ - 1) / GridColumns, (Month_ - 1) % GridColumns);
}

void Tcal::showYear(int year) {
    // The number is stored beside the text because the label carries the suffix; the arrows and
    // pickAt read the tag, so both must change together.
    Year_level->setProperty("tag", year);
    Year_level->setText(QString::number(year) + text::yearSuffix);
}

bool Tcal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport()) {
        // The second press of a double-click is a mouse-down as well.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            FMouseDown = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (event->type() == QEvent::MouseButtonDblClick) {
            pickAt(FMouseDown);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void Tcal::pickAt(const QPoint& viewportPos) {
    const QModelIndex cell = StringGrid1->indexAt(viewportPos);
    // A double-click beside the cells leaves the pop-up open.
    if (!cell.isValid()) return;
    const int month = cell.column() + cell.row() * GridColumns + 1;
    if (return_cale) return_cale->setText(yearMonthText(Year_level->property("tag").toInt(), month));
    close();
}

} // namespace dx
