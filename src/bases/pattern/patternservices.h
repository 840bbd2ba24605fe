#pragma once
// The one place where the list screens and edit dialogs reach the shared services: message and
// working pop-ups, the single-pick lookup, the spreadsheet export, the empty-grid look, the data
// module's routines, the file store and the desktop. The main window points these at the real
// routines once at start-up; tests point them at stubs.
#include "bases/pattern/patterndataset.h"
#include "core/workingpopup.h"
#include "platform/middleware/sqlrequest.h"

#include <QString>
#include <functional>
#include <exception>
#include <memory>

class QTableView;
class QWidget;

namespace dx::pattern {

// The arguments of the single-pick lookup, in its own order.
struct FindRequest {
    QString fcId;         // column layout
    QString sql;          // text with :NAME parameters
    QString returnFields; // "^"-joined
    QString caption;
    QString mode;
    QString paramNames;  // "^"-joined
    QString paramValues; // "^"-joined, same order
    int paramCount = 0;
};

struct Services {
    std::function<void(const QString& text)> inform; // information box, OK
    // A failure the one boundary caught (core/guard.h), in the words of dx::FailureText: the
    // application's standard error box.
    std::function<void(const QString& text)> showFailure;
    std::function<bool(const QString& text)> ask;    // confirmation box, true on Yes
    std::function<void()> showWorking;               // the working pop-up without progress bar
    std::function<void()> hideWorking;
    // The taken row's return fields joined by "^"; empty when nothing was taken.
    std::function<QString(const FindRequest&)> showFindDialog;
    // The grid into a new workbook; a banded grid with its band captions merged above the column
    // captions.
    std::function<void(QTableView* view)> gridToExcel;
    std::function<void(QTableView* view, bool empty)> setEmptyGridLook;
    std::function<void(QWidget* form)> setDefaultStyle;

    // First field of the first row as text, empty when no row; failures throw.
    std::function<QString(const mw::SqlRequest&)> getSqlValue;
    // A statement; failures throw.
    std::function<void(const mw::SqlRequest&)> execSql;
    // The generic writes: they report a failure themselves and set SaveErrYn ("N" / "Y"). The key
    // values of a delete go as a list, so a value may hold any character.
    std::function<void(const QString& table, const QString& keyNames, const QStringList& keyValues)>
        deleteRecordSql;
    std::function<void(PatternDataset& data, const QString& table, const QString& keyNames)> insertRecordSql;
    std::function<void(PatternDataset& data, const QString& table, const QString& keyNames)> updateRecordSql;

    // True when the server took the message; answer receives its reply.
    std::function<bool(const QString& command, const QString& message, QString* answer)> sendMsgToServer;
    // True when the file store's file was copied to localPath.
    std::function<bool(const QString& remoteName, const QString& localPath)> downloadServerFile;
    // Opens a document with the desktop's default application (never runs it).
    std::function<bool(const QString& localFile)> openDocument;

    // A fresh dataset for a screen's or dialog's qr_main01.
    std::function<std::unique_ptr<PatternDataset>()> newDataset;

    // One transaction of the data module's session around writes that stand or fall together;
    // failures throw.
    std::function<void()> startTransaction;
    std::function<void()> commit;
    std::function<void()> rollBack;
};

// The services in force. Defaults: the program's own pieces (see wiring.h), which fail their data
// routines while there is no data module.
Services& PatternServices();
// Plain stand-ins: Qt message boxes, no pop-up, no lookup, no export, the desktop for documents,
// and data routines that fail.
Services StandInServices();
// Replaces them and returns the ones replaced.
Services SetPatternServices(Services services);

// Shorthands the pattern's code calls.
void Inform(const QString& text);
// What a failure says to the user (dx::FailureText): the database's message as it comes, except a
// refused right and a lost connection, which get the system's own words. Called from a catch
// block, it reads the exception being handled.
QString FailureText(const std::exception& e);
bool Ask(const QString& text);
// The services' working pop-up for as long as the result lives (core/workingpopup.h).
WorkingPopup ServicesWorking();

} // namespace dx::pattern
