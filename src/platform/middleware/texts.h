/*
 * Holds the message texts as UTF-8 bytes, which callers turn into a QString with fromUtf8 before
 * throwing a DxError. Where a text contains %1, the caller fills in the offending name or detail
 * with arg. The Korean texts tell the user what happened and mostly what to do next; the English
 * ones mainly name a wrong use of the layer.
 */
#pragma once
// Messages the middleware layer raises on its own (everything else is the server's text).

namespace dx::mw::texts {

// Query and StoredProc raise this with SQLSTATE 08003 when they have no connection object.
inline constexpr const char kNotConnected[] = "서버에 연결되어 있지 않습니다.";
inline constexpr const char kConnectTimeout[] = "timeout expired";
inline constexpr const char kTransactionActive[] = "A transaction is already active";
inline constexpr const char kNoTransaction[] = "No transaction is active";
inline constexpr const char kTransactionRolledBack[] = "The transaction was rolled back by the server";
inline constexpr const char kReconnectInTransaction[] =
    "Cannot change the login while a transaction is active";
inline constexpr const char kUnsupportedParam[] = "Unsupported parameter type: %1";
inline constexpr const char kNestedArray[] = "Nested lists cannot be bound as a parameter";
// Query::open raises this after the statement has run, so it does not mean that nothing happened
// on the server.
inline constexpr const char kNoResultSet[] = "The statement returned no result set";
// Text made only of blanks counts as none.
inline constexpr const char kNoSql[] = "The query has no SQL text";
inline constexpr const char kNotOpen[] = "Dataset not open";
inline constexpr const char kNotEditing[] = "Dataset not in edit or insert mode";
inline constexpr const char kEmptyDataset[] = "Cannot perform this operation on an empty dataset";
inline constexpr const char kOpenDataset[] = "Cannot perform this operation on an open dataset";
inline constexpr const char kFieldNotFound[] = "Field '%1' not found";
inline constexpr const char kLocateMismatch[] = "Locate needs as many values as field names";
// Filled with the name as the caller wrote it, not with the lower-cased key.
inline constexpr const char kBadProcName[] = "Invalid stored procedure name: %1";
// Also the answer for an unqualified name whose routine exists only in a schema outside the search
// path.
inline constexpr const char kProcNotFound[] = "Stored procedure not found: %1";
inline constexpr const char kParamNotFound[] = "Parameter '%1' not found";
inline constexpr const char kBadFileName[] = "Invalid file name: %1";
inline constexpr const char kFileNotFound[] = "File not found on the server: %1";
inline constexpr const char kFileDamaged[] = "The stored file is damaged: %1";
inline constexpr const char kDeviceNotReadable[] = "The local file is not open for reading";
inline constexpr const char kDeviceWriteFailed[] = "Writing the local file failed: %1";
inline constexpr const char kDeviceOpenFailed[] = "The local file cannot be opened: %1";
// The session's time-outs and a dropped connection, as users read them.
inline constexpr const char kStatementTimeout[] =
    "요청한 작업이 제한 시간 안에 끝나지 않아 취소되었습니다. 조회 조건을 줄이거나 잠시 후 다시 실행하십시오.";
// Tells the user that someone else is processing the same data, so it fits a wait for a lock and
// not a slow statement.
inline constexpr const char kLockTimeout[] =
    "다른 사용자가 같은 자료를 처리하고 있어 기다리는 시간이 초과되었습니다. 잠시 후 다시 실행하십시오.";
// Promises that the connection is back and that the last request was not carried out; it fits only
// where both hold, as the user is told to run it again.
inline constexpr const char kReconnected[] =
    "서버와의 연결이 끊어져 다시 연결하였습니다. 방금 요청한 작업은 처리되지 않았습니다. 다시 실행하십시오.";
// Unlike the text above, claims no new connection and says nothing about whether the request was
// carried out.
inline constexpr const char kConnectionLost[] =
    "서버와의 연결이 끊어졌습니다. 네트워크와 서버 상태를 확인한 뒤 다시 실행하십시오.";
// Says that the work in progress was not saved, so the user must repeat all of it and not just the
// last step.
inline constexpr const char kTransactionLost[] =
    "서버와의 연결이 끊어져 처리 중이던 작업이 저장되지 않았습니다. 다시 실행하십시오.";
inline constexpr const char kPasswordEncrypt[] = "The password could not be encrypted";

} // namespace dx::mw::texts
