/*
 * Stores and shows the scanned JPEG pages of a publisher's contract, kept in one row of
 * DX_PUB_MST_IMG. Free functions map a page to its column, check a chosen file, decode stored
 * bytes and fit a picture into a page; two modal dialogs build on them. The upload dialog loads
 * the row in prg_run, takes a file through ReadContractFile and writes its unchanged bytes by
 * UPDATE or INSERT, depending on whether the row existed at loading. The viewer gets its pages in
 * the constructor and decodes one at a time for display, printing and PDF. In both, a flag mutes
 * the page combo's change handler while prg_run sets up.
 */
#include "billing/contractimages.h"

#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"
#include "billing/billingtexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/reportoutput.h"
#include "core/session.h"
#include "dialogs/labelprinter.h"
#include "platform/middleware/query.h"
#include "platform/report/printers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

namespace dx {

namespace bt = billing::texts;

namespace {

// The length is not passed, so the text must end in a null character: fromUtf16 reads up to it.
QString utf16(const char16_t* s) {
    return QString::fromUtf16(s);
}

void inform(const QString& text) {
    pattern::PatternServices().inform(text);
}

// Entries run from 1 to kContractPages in order, so the current index plus 1 is the page number;
// both dialogs rely on this.
QComboBox* pageCombo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cmb_cnt"));
    for (int p = 1; p <= billing::kContractPages; ++p)
        c->addItem(QString::number(p));
    return c;
}

QLabel* pictureArea(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("img_main"));
    l->setMinimumSize(420, 560);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    // The stretch ignores the proportions, so a page can look wider or taller here than on paper,
    // where FitImageSize keeps them.
    l->setScaledContents(true); // stretched to the picture area
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default, and Enter in an edit field would press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

namespace billing {

// Page 1 has no number in its column name and the later ones lag by one: page 2 gives
// CONTRACT_IMG1, page 5 gives CONTRACT_IMG4. The result is spliced into the UPDATE text, so it
// must come from this fixed set.
QString ContractPageColumn(int page) {
    if (page == 1) return QStringLiteral("CONTRACT_IMG");
    if (page >= 2 && page <= kContractPages) return QStringLiteral("CONTRACT_IMG%1").arg(page - 1);
    return {};
}

ContractFile ReadContractFile(const QString& path) {
    ContractFile f;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.error = utf16(bt::contractCannotRead) + path;
        return f;
    }
    // The size is tested before readAll, so an oversized file is never loaded into memory. A file
    // of exactly 10485760 bytes still passes.
    if (file.size() > kMaxContractPageBytes) {
        f.error = utf16(bt::contractTooLarge);
        return f;
    }
    QByteArray bytes = file.readAll();
    // JPEG data begins with the start-of-image marker; the name of the file says nothing.
    QImage image;
    // The marker alone is not enough: the data must also decode. A file that fails either test
    // leaves the image null and gets the same message.
    if (bytes.startsWith(QByteArray("\xff\xd8\xff", 3))) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        // Keeps the reader to the JPEG handler named above instead of letting it probe the content
        // for another format.
        reader.setDecideFormatFromContent(false);
        image = reader.read();
    }
    if (image.isNull()) {
        f.error = utf16(bt::contractNotJpeg);
        return f;
    }
    // The buffer that pointed at these bytes went out of scope with the block above, so they can
    // be moved out now.
    f.bytes = std::move(bytes);
    f.image = std::move(image);
    return f;
}

QImage ContractPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    return QImage::fromData(bytes, "JPEG");
}

// Works in 64 bits because the products of pixel counts can exceed an int. A 1000 x 500 picture on
// an 800 x 1000 page compares 1000000 with 400000, so the width rules: 800 wide, 500 * 800 / 1000
// = 400 high; at 50 percent that becomes 400 x 200. A side of zero or less gives an invalid size,
// which DrawImageFitted treats as nothing to draw.
QSize FitImageSize(QSize image, QSize page, int scalePercent) {
    const qint64 w = image.width(), h = image.height(), W = page.width(), H = page.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return {};
    qint64 fw, fh;
    // w / h > W / H without a division: the picture is wider than the page in proportion.
    if (w * H > W * h) {
        fw = W;
        fh = h * W / w;
    } else {
        fh = H;
        fw = w * H / h;
    }
    return QSize(int(fw * scalePercent / 100), int(fh * scalePercent / 100));
}

void DrawImageFitted(QPainter& painter, const QImage& image, QSize page, int scalePercent) {
    const QSize s = FitImageSize(image.size(), page, scalePercent);
    // A null picture, or one so thin that a side rounds down to 0, ends here without drawing.
    if (s.isEmpty()) return;
    painter.drawImage(QRect(QPoint(0, 0), s), image);
}

// The SELECT names the columns in page order, so field i is page i + 1; changing that order would
// swap pages. Without a row, exists stays false and all pages stay empty.
ContractPages LoadContractPages(const QString& pubCode) {
    ContractPages c;
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT CONTRACT_IMG, CONTRACT_IMG1, CONTRACT_IMG2, CONTRACT_IMG3, CONTRACT_IMG4"
                            " FROM DX_PUB_MST_IMG WHERE PUB_CODE = :PUB_CODE"));
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.open();
    if (q.isEmpty()) return c;
    c.exists = true;
    for (int i = 0; i < kContractPages; ++i)
        c.pages[size_t(i)] = q.field(i).value().toByteArray();
    return c;
}

} // namespace billing

// ---- the upload dialog -------------------------------------------------------------------------

TPDP0015F::TPDP0015F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPDP0015F"));
    setWindowTitle(utf16(bt::btnSend));
    auto* grid = new QGridLayout(this);
    edt_pub_name = new QLineEdit(this);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    edt_pub_name->setEnabled(false);
    cmb_cnt = pageCombo(this);
    edt_select = new QLineEdit(this);
    edt_select->setObjectName(QStringLiteral("edt_select"));
    edt_select->setReadOnly(true);
    // The field is read-only, but it still receives key presses; the filter lets F1 open the file
    // dialog from it.
    edt_select->installEventFilter(this);
    btn_select = new QToolButton(this);
    btn_select->setObjectName(QStringLiteral("btn_select"));
    btn_select->setText(QStringLiteral("..."));
    btn_select->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(new QLabel(QStringLiteral("출판사"), this), 0, 0);
    grid->addWidget(edt_pub_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("이미지번호"), this), 1, 0);
    grid->addWidget(cmb_cnt, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("파일선택"), this), 2, 0);
    grid->addWidget(edt_select, 2, 1);
    grid->addWidget(btn_select, 2, 2);
    img_main = pictureArea(this);
    grid->addWidget(img_main, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    btn_send = button(this, "btn_send", QStringLiteral("이미지저장"));
    pattern::SetTag(btn_send, 1);
    btn_canc = button(this, "btn_canc", QStringLiteral("    닫기    "));
    pattern::SetTag(btn_canc, 4);
    buttons->addStretch();
    buttons->addWidget(btn_send);
    buttons->addWidget(btn_canc);
    grid->addLayout(buttons, 4, 0, 1, 3);

    chooseFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("Jpg File (*.jpg)"));
    };
    // Handlers that touch files or the database run inside Guarded; closing the dialog needs no
    // such wrapper.
    connect(btn_select, &QToolButton::clicked, this, [this] { Guarded([this] { edt_selectPropertiesButtonClick(); }); });
    connect(btn_send, &QPushButton::clicked, this, [this] { Guarded([this] { btn_sendClick(); }); });
    connect(btn_canc, &QPushButton::clicked, this, [this] { btn_cancClick(); });
    connect(cmb_cnt, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { cmb_cntPropertiesEditValueChanged(); }); });
}

int TPDP0015F::Page() const {
    return cmb_cnt->currentIndex() + 1;
}

void TPDP0015F::ShowPicture(const QImage& image) {
    if (image.isNull())
        img_main->clear();
    else
        img_main->setPixmap(QPixmap::fromImage(image));
}

// The caller must set ShareKey and ShareMode first, since both are read here. The call returns
// only when the modal dialog closes.
void TPDP0015F::prg_run() {
    v_pub_code = ShareKey;
    edt_pub_name->setText(ShareMode);
    // Moving the combo to index 0 may fire its change handler, which would draw from m_pages
    // before the new row is loaded; the flag holds it off until the end of the setup.
    img_chk = false;
    cmb_cnt->setCurrentIndex(0);
    m_pages = billing::LoadContractPages(v_pub_code);
    if (m_pages.exists) {
        v_state = QStringLiteral("U");
        ShowPicture(billing::ContractPicture(m_pages.pages[0]));
    } else {
        // The first picture of a publisher always becomes page 1.
        v_state = QStringLiteral("I");
        cmb_cnt->setEnabled(false);
    }
    img_chk = true;
    exec();
}

void TPDP0015F::cmb_cntPropertiesEditValueChanged() {
    if (!img_chk) return;
    // Shows what was loaded when the dialog opened, not the chosen file; m_fileBytes is left
    // untouched by a page change.
    ShowPicture(billing::ContractPicture(m_pages.pages[size_t(Page() - 1)]));
}

void TPDP0015F::edt_selectPropertiesButtonClick() {
    const QString path = chooseFile ? chooseFile(this) : QString();
    if (path.isEmpty()) return;
    billing::ContractFile f = billing::ReadContractFile(path);
    if (!f.ok()) {
        // Nothing of a refused file is kept: the choice before it stays as it was.
        inform(f.error);
        return;
    }
    // Path and bytes are replaced together, and only after the file has passed, so btn_sendClick
    // never pairs the name of one file with the bytes of another.
    edt_select->setText(path);
    m_fileBytes = std::move(f.bytes);
    ShowPicture(f.image);
}

void TPDP0015F::btn_sendClick() {
    if (edt_select->text().trimmed().isEmpty() || m_fileBytes.isEmpty()) {
        inform(utf16(bt::chooseFileFirst));
        return;
    }
    mw::Query& q = DMF->qr_update;
    const bool update = v_state == u"U";
    // The page chosen in the combo gets the chosen file's own bytes, whatever page is on display.
    const int page = update ? Page() : 1;
    // qr_update belongs to DMF, not to this dialog, so SQL and parameters of an earlier statement
    // are cleared before the new ones go in.
    q.close();
    q.clearSql();
    q.clearParams();
    // A column name cannot be a bound parameter, hence the arg() call; the values themselves are
    // bound. The INSERT fills only CONTRACT_IMG, which is page 1.
    if (update)
        q.setSql(QStringLiteral("UPDATE DX_PUB_MST_IMG SET %1 = :CONTRACT_IMG, MOD_DATE = LOCALTIMESTAMP(0),"
                                " MOD_EMP = :EMP_NO WHERE PUB_CODE = :PUB_CODE")
                     .arg(billing::ContractPageColumn(page)));
    else
        q.setSql(QStringLiteral("INSERT INTO DX_PUB_MST_IMG (PUB_CODE, CONTRACT_IMG, CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP)"
                                " VALUES (:PUB_CODE, :CONTRACT_IMG, LOCALTIMESTAMP(0), :EMP_NO, LOCALTIMESTAMP(0), :EMP_NO)"));
    DMF->AddBlobParams(QStringLiteral("CONTRACT_IMG"), m_fileBytes);
    q.addParam(QStringLiteral("EMP_NO"), LoginUserId);
    q.addParam(QStringLiteral("PUB_CODE"), v_pub_code);
    const QString prefix = update ? QStringLiteral("업데이트에러!! (") : QStringLiteral("등록에러!! (");
    try {
        // A row removed by another station since the dialog opened is not reported as saved.
        if (q.execSql() == 0) {
            inform(prefix + utf16(bt::contractRowGone) + u')');
            return;
        }
    } catch (const std::exception&) {
        inform(prefix + FailureText(std::current_exception()) + u')');
        return;
    }
    // Reached only when a row was written. Each failure above returns earlier, leaving the dialog
    // open with the chosen file still in place for another try.
    accept();
}

bool TPDP0015F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_select && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        Guarded([this] { edt_selectPropertiesButtonClick(); });
        // Returning true consumes the key, so F1 does not travel on to the field or the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPDP0015F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btn_cancClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the viewer --------------------------------------------------------------------------------

TPDP0014F::TPDP0014F(QWidget* owner, const billing::ContractPages& pages) : QDialog(owner), m_pages(pages) {
    setObjectName(QStringLiteral("TPDP0014F"));
    setWindowTitle(utf16(bt::btnShow));
    auto* grid = new QGridLayout(this);
    cmb_cnt = pageCombo(this);
    grid->addWidget(new QLabel(QStringLiteral("이미지번호"), this), 0, 0);
    grid->addWidget(cmb_cnt, 0, 1);
    btn_pdf = button(this, "btn_pdf", QStringLiteral("Pdf"));
    btn_print = button(this, "btn_print", QStringLiteral("인쇄"));
    btn_close = button(this, "btn_close", QStringLiteral("종료"));
    grid->addWidget(btn_pdf, 0, 2);
    grid->addWidget(btn_print, 0, 3);
    grid->addWidget(btn_close, 0, 4);
    img_main = pictureArea(this);
    grid->addWidget(img_main, 1, 0, 1, 5);
    connect(btn_pdf, &QPushButton::clicked, this, [this] { Guarded([this] { btn_pdfClick(); }); });
    connect(btn_print, &QPushButton::clicked, this, [this] { Guarded([this] { btn_printClick(); }); });
    connect(btn_close, &QPushButton::clicked, this, [this] { btn_closeClick(); });
    connect(cmb_cnt, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { cmb_cntPropertiesEditValueChanged(); }); });
}

// Expects a page from 1 to kContractPages, as the index is not checked. The decoded picture is
// kept in m_picture, the one that printing and PDF output use, so they follow the page on display.
void TPDP0014F::ShowPage(int page) {
    m_picture = billing::ContractPicture(m_pages.pages[size_t(page - 1)]);
    if (m_picture.isNull())
        img_main->clear();
    else
        img_main->setPixmap(QPixmap::fromImage(m_picture));
}

void TPDP0014F::prg_run() {
    // Mutes the combo handler so that page 1 is decoded once, by the direct ShowPage call, whether
    // or not the index really changes.
    img_gub = false;
    cmb_cnt->setCurrentIndex(0);
    ShowPage(1);
    img_gub = true;
    exec();
}

void TPDP0014F::cmb_cntPropertiesEditValueChanged() {
    if (!img_gub) return;
    ShowPage(cmb_cnt->currentIndex() + 1);
}

void TPDP0014F::btn_pdfClick() {
    if (m_picture.isNull()) {
        inform(utf16(bt::noContractPicture));
        return;
    }
    ImageToPdf(m_picture, QStringLiteral("DealImage.pdf"), QStringLiteral("Y"));
}

void TPDP0014F::btn_printClick() {
    if (m_picture.isNull()) {
        inform(utf16(bt::noContractPicture));
        return;
    }
    const int index = prnt_dg(this);
    // A negative index, or a printer that cannot be selected, ends the action without a message.
    // The closing message appears only if PrintImageFitted returns; an exception from it skips
    // that line and goes to Guarded.
    if (index < 0) return;
    QPrinter printer;
    if (!selectPrinterByIndex(printer, index)) return;
    PrintImageFitted(printer, 100);
    inform(utf16(bt::printDone));
}

void TPDP0014F::PrintImageFitted(QPrinter& printer, int scalePercent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on every way out, including the exception thrown when
    // the painter cannot start.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The orientation has to be set before painter.begin, because it also decides the paint
    // rectangle measured below.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) throwCannotPrint(chosenPrinterName(printer));
    // The printable page in device pixels; the picture is drawn at its fitted size from the
    // page's top-left corner.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    billing::DrawImageFitted(painter, m_picture, page.size(), scalePercent);
    painter.end();
}

} // namespace dx
