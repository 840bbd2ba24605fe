#include "outbound/importgrid.h"

#include <QLayout>
#include <QToolButton>
#include <QWidget>

namespace dx::outbound {

QToolButton* ToolButton(QWidget* bar, const char* name, const QString& caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("tag", 0);
    if (bar->layout()) bar->layout()->addWidget(b);
    return b;
}

grid::GridColumn ImportColumn(const char* field, const QString& caption, int width, bool number) {
    grid::GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    c.headerAlignment = Qt::AlignCenter;
    c.sorting = false;
    if (number) {
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.displayFormat = QStringLiteral(",0");
    }
    return c;
}

grid::GridColumn MatchColumn(const char* field, const QString& caption) {
    grid::GridColumn c = ImportColumn(field, caption, 60);
    c.alignment = Qt::AlignCenter;
    c.editor = grid::EditorKind::CheckBox;
    return c;
}

void ImportFooters(QList<grid::GridColumn>& columns, const QString& countField, const QStringList& sumFields) {
    for (grid::GridColumn& c : columns) {
        if (c.fieldName == countField) c.footer = {{grid::SummaryKind::Count, QStringLiteral("[ ,0건 ]"), {}}};
        if (sumFields.contains(c.fieldName)) c.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
    }
}

} // namespace dx::outbound
