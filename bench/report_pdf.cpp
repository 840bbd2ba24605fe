// Time and size of writing a long ledger as PDF: 30 rows a page, Korean text in every row.
#include "core/reportoutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 500;
    dx::BandReport r;
    r.title.height = 200;
    r.pageHeader.height = 100;
    r.pageFooter.height = 100;
    r.detail.height = 80;
    r.rowCount = pages * 30;
    r.detail.draw = [](QPainter& p, const dx::BandContext& c) {
        p.setFont(dx::reportFontPt(QStringLiteral("NanumGothic"), 9));
        p.drawText(c.rect, Qt::AlignVCenter,
                   QStringLiteral("%1  도서명 한글 제목 %1   12,300   40%  1,234,000").arg(c.row + 1));
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ledger.pdf"));
    QElapsedTimer t;
    t.start();
    dx::QuickRepToPdf(r, file, 85, false);
    std::printf("%d pages: %lld ms, %lld KB\n", r.pageCount(), static_cast<long long>(t.elapsed()),
                static_cast<long long>(QFileInfo(file).size() / 1024));
    return 0;
}
