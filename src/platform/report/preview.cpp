/*
 * Shows one page of a report at a time as an image in a scroll area. The toolbar's page and zoom
 * controls go through showPage and setZoom, which limit the value, store it and call render to
 * rebuild the page label and the image. Printing draws the report anew on the printer rather than
 * sending the screen image. The dialog holds only a reference to the report, so the report must
 * outlive it.
 */
#include "platform/report/preview.h"

#include "platform/report/report.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace dx {

namespace {
// The preview window's own texts.
namespace txt {
const char* const caption = "미리보기";
const char* const first = "처음";
const char* const prev = "이전";
const char* const next = "다음";
const char* const last = "끝";
const char* const print = "인쇄";
const char* const close = "닫기";
} // namespace txt

constexpr int kZoomPercents[] = {50, 75, 100, 125, 150, 200};
} // namespace

ReportPreview::ReportPreview(const Report& report, QWidget* parent) : QDialog(parent), report_(report) {
    setWindowTitle(QString::fromUtf8(txt::caption));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);

    auto add = [&](const char* name, const char* text, auto slot) {
        QAction* a = bar->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    add("first", txt::first, [this] { showPage(0); });
    // Stepping past either end is harmless here: on the first page this asks for -1, which
    // showPage turns into 0.
    add("prev", txt::prev, [this] { showPage(page_ - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(pageLabel_);
    add("next", txt::next, [this] { showPage(page_ + 1); });
    add("last", txt::last, [this] { showPage(report_.pageCount() - 1); });
    bar->addSeparator();
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    // Each entry carries its factor as item data, 1.25 for "125%", which the handler below reads
    // back instead of parsing the text.
    for (int p : kZoomPercents)
        zoomBox_->addItem(QStringLiteral("%1%").arg(p), p / 100.0);
    // Index 2 is 100%, matching the initial zoom_ of 1.0; a change to the list must keep the two
    // in step.
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    add("print", txt::print, [this] { print(); });
    add("close", txt::close, [this] { accept(); });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget hands it to the scroll area.
    image_ = new QLabel;
    scroll_->setWidget(image_);
    layout->addWidget(scroll_, 1);
    resize(900, 1000);
    // Comes last, as render uses both pageLabel_ and image_.
    render();
}

void ReportPreview::showPage(int pageIndex) {
    const int count = report_.pageCount();
    // With no pages the upper bound below would be -1, under the lower one.
    if (count <= 0) return;
    page_ = qBound(0, pageIndex, count - 1);
    render();
}

void ReportPreview::setZoom(double factor) {
    zoom_ = qBound(0.1, factor, 8.0);
    render();
}

QString ReportPreview::pageText() const {
    const int count = report_.pageCount();
    // page_ counts from 0 and the text from 1: page_ 2 of 10 reads "3 / 10", and an empty report
    // "0 / 0".
    return QStringLiteral("%1 / %2").arg(count > 0 ? page_ + 1 : 0).arg(count);
}

void ReportPreview::render() {
    pageLabel_->setText(pageText());
    if (report_.pageCount() <= 0) {
        image_->clear();
        return;
    }
    // The zoom enlarges the resolution the page is drawn at, so text stays sharp: 96 dpi at 1.5
    // draws at 144.
    const double dpi = logicalDpiX() * zoom_;
    image_->setPixmap(QPixmap::fromImage(renderReportImage(report_, page_, dpi)));
    // The scroll area does not resize its widget by itself, so the label must take the new image's
    // size for the scroll bars to fit.
    image_->adjustSize();
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        printReport(report_, printer);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void previewReport(const Report& report, QWidget* parent, const QString& title) {
    ReportPreview preview(report, parent);
    if (!title.isEmpty()) preview.setWindowTitle(title);
    // exec returns only when the window closes, so the report reference is needed no longer than
    // this call.
    preview.exec();
}

} // namespace dx
