#pragma once
// The part every order-file import screen shares: its toolbar, its grid of rows, reading a file,
// the unmatched filter, the save and the export. A member screen adds its own controls to the
// panel and fills in what its layout needs before a reading and before a save.
#include "outbound/imports/custimport.h"

#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QToolBar;

namespace dx::grid {
class GridView;
}

namespace dx {

namespace outbound {
class RowsModel;
}

namespace imports {

class ImportPane : public QWidget {
    Q_OBJECT
public:
    // fileCaption: the caption of the file button ("주문파일", "엑셀파일").
    ImportPane(Layout layout, const QString& fileCaption, QWidget* parent = nullptr);

    QToolBar* bar;
    QAction* btnFile;
    QAction* btnSave;
    QAction* btnExcel;
    QAction* btnClose;
    QHBoxLayout* panel; // the member's own controls
    grid::GridView* view;

    Layout layout() const { return layout_; }
    const std::vector<Row>& rows() const { return rows_; }
    QString v_pub_code; // the publisher of the file read last

    // Before a reading: completes the request (publisher, held publisher); false reads nothing.
    std::function<bool(ReadRequest&)> prepareRead;
    // After the question of the save: completes the context; false saves nothing.
    std::function<bool(SaveContext&)> prepareSave;
    // After a reading of the text layout: the file's publisher name.
    std::function<void(const QString&)> publisherRead;

    QString fileFilter;
    QString askSave = texts::askOrders;

    // The file dialog, then readFile.
    void chooseFile();
    // Empties the grid and reads the file into it; rows without a match are shown alone.
    void readFile(const QString& path);
    // True once the run is committed.
    bool save();
    void exportRows();
    void clearRows();
    // Only the rows with an unmatched partner or book (on), or all rows.
    void showUnmatchedOnly(bool on);

private:
    void setRows(std::vector<Row> rows);
    void buildColumns();

    Layout layout_;
    std::vector<Row> rows_;
    QStringList fields_;
    outbound::RowsModel* model_;
};

} // namespace imports
} // namespace dx

#include <QDialog>

namespace dx::imports {

// The modal import dialogs of the statement screen: the pane fills the dialog, Enter saves, Esc
// and "닫기" close with mrCancel, a committed save closes with mrOk. heldPub is the publisher the
// opener is held to (a publisher's own user); empty for staff.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(Layout layout, const QString& fileCaption, QWidget* owner, const QString& heldPub);

    ImportPane* pane;
    QString heldPub() const { return heldPub_; }

    // Shows the dialog modally, centred on its owner: mrOk after a save, else mrCancel.
    int prg_run();
    void btn_postClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString heldPub_;
};

} // namespace dx::imports
