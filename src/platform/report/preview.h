#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;

namespace dx {

class Report;

// Shows a report's pages as images, one at a time, with page turning, zoom and printing.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const Report& report, QWidget* parent = nullptr);

    int currentPage() const { return page_; } // 0-based
    double zoom() const { return zoom_; }
    void showPage(int pageIndex);
    void setZoom(double factor); // 1.0 is the paper's real size on the screen
    QString pageText() const;

private:
    void render();
    void print();

    const Report& report_;
    int page_ = 0;
    double zoom_ = 1.0;
    QLabel* image_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace dx
