#include "platform/grid/gridview_p.h"

#include "platform/columntotals.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridpainter.h"
#include "platform/modelroles.h"

#include <QAbstractButton>
#include <QCache>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace dx::grid {

// ---------------------------------------------------------------------------------------------
// CellDelegate: one paint routine for every cell; editors only for the columns a screen opens.

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int col = view_->columnOfLogical(index.column());
    const bool selected = option.state & QStyle::State_Selected;
    const QModelIndex src = view_->proxy_->mapToSource(index);
    const CellStyle look = view_->lookOf(src, col, selected, view_->isActive(), option.palette, option.font);
    const QColor bg = look.color;
    const QColor fg = look.textColor;
    const QFont font = *look.font;
    const QRect r = option.rect;
    const bool focusFrame = view_->focusRect_ && (option.state & QStyle::State_HasFocus);
    const auto fillBackground = [&] {
        if (focusFrame)
            p->fillRect(r, bg); // the frame goes over the background
        else
            fillEmpty(p, r, bg);
    };
    if (col < 0) {
        fillBackground();
    } else {
        const GridColumn& c = view_->columns_.at(col);
        if (c.editor == EditorKind::CheckBox) {
            p->fillRect(r, bg);
            QStyleOptionButton box;
            const int s = view_->style()->pixelMetric(QStyle::PM_IndicatorWidth);
            box.rect = QRect(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
            const QVariant v = view_->sourceRaw(src);
            box.state = QStyle::State_Enabled | (v == c.checkedValue ? QStyle::State_On : QStyle::State_Off);
            view_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, view_);
        } else {
            const QString text = view_->cellText(src, col);
            if (text.isEmpty()) {
                fillBackground();
            } else {
                const QRect tr = r.adjusted(3, 0, -3, -1);
                TextFitter& fitter = fitters_.of(font);
                fitter.paintCell(p, r, bg, fg, tr, c.alignment, fitter.fitted(text, font, tr.width()), font);
            }
        }
    }
    // The grid lines on the cell's right and bottom pixels are drawn by the view, once a paint.
    if (focusFrame) {
        QStyleOptionFocusRect fr;
        fr.rect = r.adjusted(1, 1, -2, -2);
        fr.state = QStyle::State_Enabled;
        view_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, p, view_);
    }
}

void CellDelegate::fillEmpty(QPainter* p, const QRect& r, const QColor& bg) const {
    if (p != runPainter_) {
        p->fillRect(r, bg);
        return;
    }
    if (runRect_.isValid() && bg == runColor_ && r.top() == runRect_.top() && r.height() == runRect_.height() &&
        r.left() == runRect_.right() + 1) {
        runRect_.setRight(r.right());
        return;
    }
    if (runRect_.isValid()) p->fillRect(runRect_, runColor_);
    runRect_ = r;
    runColor_ = bg;
}

void CellDelegate::endCells() const {
    if (runPainter_ && runRect_.isValid()) runPainter_->fillRect(runRect_, runColor_);
    runPainter_ = nullptr;
    runRect_ = QRect();
}

namespace {

// A cell as painted: its font (a fitter's generation), text, colours, size, the text's rectangle
// and alignment within it, the painter's hints and direction, and the image format of the device
// (glyphs may be smoothed otherwise).
struct PictureKey {
    quint64 font;
    QString text;
    QRgb bg, fg;
    QSize size;
    QRect textRect;
    int alignment;
    int hints; // render hints, and the layout direction above them
    QImage::Format format;
    bool operator==(const PictureKey& o) const {
        return font == o.font && bg == o.bg && fg == o.fg && size == o.size && textRect == o.textRect &&
               alignment == o.alignment && hints == o.hints && format == o.format && text == o.text;
    }
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.font, k.text, k.bg, k.fg, k.size.width(), k.size.height(), k.textRect.x(),
                      k.textRect.y(), k.textRect.width(), k.textRect.height(), k.alignment, k.hints, int(k.format));
}

// A null image: painted once so far.
struct CellPicture {
    QImage image;
};

// Cells are painted on the thread of the widgets; the kept pictures cost their bytes, the cells
// seen once a little.
QCache<PictureKey, CellPicture>& keptPictures() {
    thread_local QCache<PictureKey, CellPicture> kept(8 << 20);
    return kept;
}

quint64 nextGeneration() {
    static std::atomic<quint64> last{0};
    return ++last;
}

// The image format a picture is painted in to give the device's own pixels, or Invalid where a
// picture is not to be kept.
QImage::Format pictureFormat(QPainter* p, const QColor& bg) {
    if (bg.alpha() != 255 || p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return QImage::Format_Invalid;
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return QImage::Format_Invalid;
    const QPaintEngine* engine = p->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image || p->device()->devicePixelRatio() != 1.0)
        return QImage::Format_Invalid;
    const QImage::Format f = static_cast<const QImage*>(engine->paintDevice())->format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied ? f : QImage::Format_Invalid;
}

} // namespace

void TextFitter::paintCell(QPainter* p, const QRect& cell, const QColor& bg, const QColor& fg, const QRect& textRect,
                           Qt::Alignment alignment, const QString& text, const QFont& font) {
    const auto direct = [&](QPainter* on, const QRect& c, const QRect& tr) {
        on->fillRect(c, bg);
        // A painter makes its font anew at every setFont, and the new one looks its font engine
        // up again for each text: most cells share one font, which stays set.
        if (on->font() != font) on->setFont(font);
        on->setPen(fg);
        draw(on, tr, alignment, text, font);
    };
    const QImage::Format format = pictureFormat(p, bg);
    if (format == QImage::Format_Invalid || cell.width() * qint64(cell.height()) > 256 * 1024) {
        direct(p, cell, textRect);
        return;
    }
    useFont(font);
    PictureKey key{generation_, text, bg.rgba(), fg.rgba(), cell.size(), textRect.translated(-cell.topLeft()),
                   int(alignment), int(p->renderHints()) | int(p->layoutDirection()) << 16, format};
    QCache<PictureKey, CellPicture>& kept = keptPictures();
    const CellPicture* seen = kept.object(key);
    if (!seen) {
        kept.insert(key, new CellPicture, 64);
        direct(p, cell, textRect);
        return;
    }
    if (seen->image.isNull()) {
        QImage image(cell.size(), format);
        // The picture measures points as the device does.
        const QPaintDevice* d = p->device();
        image.setDotsPerMeterX(qRound(d->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(d->logicalDpiY() / 0.0254));
        if (image.isNull() || image.logicalDpiX() != d->logicalDpiX() || image.logicalDpiY() != d->logicalDpiY()) {
            direct(p, cell, textRect);
            return;
        }
        {
            QPainter on(&image);
            on.setRenderHints(p->renderHints());
            on.setLayoutDirection(p->layoutDirection());
            direct(&on, QRect(QPoint(0, 0), cell.size()), key.textRect);
        }
        p->drawImage(cell.topLeft(), image);
        const qsizetype bytes = image.sizeInBytes();
        kept.insert(key, new CellPicture{std::move(image)}, bytes);
        return;
    }
    p->drawImage(cell.topLeft(), seen->image);
}

int TextFitter::keptCellPictures() {
    const QCache<PictureKey, CellPicture>& kept = keptPictures();
    const QList<PictureKey> keys = kept.keys();
    return int(std::count_if(keys.cbegin(), keys.cend(),
                             [&kept](const PictureKey& k) { return !kept.object(k)->image.isNull(); }));
}

void TextFitter::useFont(const QFont& font) {
    if (!advance_.empty() && font == font_) return;
    generation_ = nextGeneration();
    const QFontMetricsF fm(font);
    advance_.assign(95, 0);
    for (int ch = 32; ch < 127; ++ch)
        advance_[size_t(ch - 32)] = fm.horizontalAdvance(QChar(ch));
    lineHeight_ = fm.ascent() + fm.descent();
    dpi_ = qRound(fm.fontDpi());
    font_ = font;
    elided_.clear();
    laid_.clear();
}

bool TextFitter::surelyFits(const QString& text, const QFont& font, int width) {
    useFont(font);
    qreal sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 32 || u > 126) return false;
        sum += advance_[size_t(u - 32)];
    }
    // Kerning and rounding make a shaped text at most a pixel or two wider than its advances.
    return sum * 1.05 + 3 <= width;
}

bool TextFitter::isOneLine(const QString& text) {
    return std::none_of(text.cbegin(), text.cend(), [](QChar ch) {
        return ch.unicode() < 32 || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
    });
}

void TextFitter::draw(QPainter* p, const QRect& r, Qt::Alignment alignment, const QString& text,
                      const QFont& font) {
    useFont(font);
    const int flags = int(alignment) | Qt::TextSingleLine;
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    const bool plainLine = isOneLine(text);
    if (text.isEmpty() || !plainLine || (alignment & Qt::AlignVertical_Mask) != Qt::AlignVCenter ||
        (h != Qt::AlignLeft && h != Qt::AlignRight && h != Qt::AlignHCenter) ||
        p->transform().type() > QTransform::TxTranslate || p->device()->logicalDpiY() != dpi_) {
        p->drawText(r, flags, text);
        return;
    }
    auto it = laid_.find(text);
    if (it == laid_.end()) {
        if (laid_.size() >= 4096) laid_.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        // The width is the text's advance, as the painter measures it. The height is the line's
        // own: a fallback font (Hangul in a Latin font) can make it higher than the font's, which
        // has every printable ASCII character itself.
        qreal height = lineHeight_;
        if (std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() > 126; })) {
            QTextLayout line(text, font);
            line.beginLayout();
            const QTextLine l = line.createLine();
            line.endLayout();
            height = l.ascent() + l.descent();
        }
        it = laid_.insert(text, Laid{laid, QFontMetricsF(font).horizontalAdvance(text), height});
    }
    // Placed as the painter places one line: centred on the line's ascent and descent, against
    // the left or right edge or in the middle of its natural width.
    const qreal w = it->width, lh = it->height;
    const qreal x = h == Qt::AlignRight     ? r.x() + r.width() - w
                    : h == Qt::AlignHCenter ? r.x() + (r.width() - w) / 2
                                            : r.x();
    const qreal y = r.y() + (r.height() - lh) / 2;
    // The painter clips a text that leaves its rectangle; such a one is left to it.
    if (!QRectF(r).contains(QRectF(x, y, w, lh))) {
        p->drawText(r, flags, text);
        return;
    }
    p->drawStaticText(QPointF(x, y), it->text);
}

QString TextFitter::fitted(const QString& text, const QFont& font, int width) {
    if (surelyFits(text, font, width)) return text; // font_ is font now
    const auto key = std::make_pair(text, width);
    if (const auto it = elided_.constFind(key); it != elided_.cend()) return *it;
    // A grid shows a few hundred texts at a few widths; a long-lived one starts afresh.
    if (elided_.size() >= 4096) elided_.clear();
    return *elided_.insert(key, QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const int col = view_->columnOfLogical(index.column());
    if (!view_->columnEditable(col)) return nullptr;
    const GridColumn& c = view_->columns_.at(col);
    if (c.editor == EditorKind::CheckBox) return nullptr; // toggled in place by editorEvent
    if (c.editor == EditorKind::List) {
        auto* box = new QComboBox(parent);
        box->setFrame(false);
        for (const ListItem& item : c.listItems)
            box->addItem(item.name, item.code);
        box->setEnabled(!c.readOnly);
        // A choice is written at once, as the list closes.
        auto* self = const_cast<CellDelegate*>(this);
        connect(box, &QComboBox::activated, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
        });
        return box;
    }
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setAlignment(c.alignment);
    e->setReadOnly(c.readOnly);
    if (c.editor == EditorKind::Number) {
        auto* v = new QDoubleValidator(e);
        v->setLocale(QLocale::c());
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    if (c.editorStyle) {
        QPalette pal = e->palette();
        if (c.editorStyle->color.isValid()) pal.setColor(QPalette::Base, c.editorStyle->color);
        if (c.editorStyle->textColor.isValid()) pal.setColor(QPalette::Text, c.editorStyle->textColor);
        e->setPalette(pal);
        e->setAutoFillBackground(true);
        if (c.editorStyle->font) e->setFont(*c.editorStyle->font);
    }
    return e;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QVariant raw = view_->sourceRaw(view_->proxy_->mapToSource(index));
        box->setCurrentIndex(raw.isNull() ? -1 : box->findData(raw.toString()));
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    const int col = view_->columnOfLogical(index.column());
    const QVariant raw = view_->sourceRaw(view_->proxy_->mapToSource(index));
    if (col >= 0 && view_->columns_.at(col).editor == EditorKind::Number)
        e->setText(raw.isNull() ? QString() : FormatFloat(QString(), raw.toDouble()));
    else
        e->setText(raw.toString());
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const int col = view_->columnOfLogical(index.column());
        if (col < 0 || view_->columns_.at(col).readOnly || box->currentIndex() < 0) return;
        const QString code = box->currentData().toString();
        if (view_->sourceRaw(view_->proxy_->mapToSource(index)).toString() != code)
            model->setData(index, code, Qt::EditRole);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
    const int col = view_->columnOfLogical(index.column());
    if (!e || col < 0 || view_->columns_.at(col).readOnly) return;
    if (view_->columns_.at(col).editor == EditorKind::Number) {
        const QString t = e->text().trimmed();
        if (t.isEmpty()) {
            model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        if (!ok) return;
        const int type = view_->valueType(col);
        if ((type == QMetaType::Int || type == QMetaType::LongLong) && std::floor(d) == d)
            model->setData(index, QVariant(qlonglong(d)), Qt::EditRole);
        else
            model->setData(index, d, Qt::EditRole);
        return;
    }
    model->setData(index, e->text(), Qt::EditRole);
}

bool CellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const int col = view_->columnOfLogical(index.column());
    if (col < 0 || view_->columns_.at(col).editor != EditorKind::CheckBox) return false;
    const GridColumn& c = view_->columns_.at(col);
    const bool toggle =
        (event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
         option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) ||
        (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (!toggle || !view_->columnEditable(col) || c.readOnly) return false;
    const QVariant v = view_->sourceRaw(view_->proxy_->mapToSource(index));
    return model->setData(index, v == c.checkedValue ? c.uncheckedValue : c.checkedValue, Qt::EditRole);
}

} // namespace dx::grid
