#pragma once
// Messages the middleware layer raises on its own (everything else is the server's text).

namespace dx::mw::texts {

inline constexpr const char kNotConnected[] = "Not connected to the server";
inline constexpr const char kConnectTimeout[] = "timeout expired";
inline constexpr const char kTransactionActive[] = "A transaction is already active";
inline constexpr const char kNoTransaction[] = "No transaction is active";
inline constexpr const char kTransactionRolledBack[] = "The transaction was rolled back by the server";
inline constexpr const char kReconnectInTransaction[] =
    "Cannot change the login while a transaction is active";
inline constexpr const char kUnsupportedParam[] = "Unsupported parameter type: %1";
inline constexpr const char kNestedArray[] = "Nested lists cannot be bound as a parameter";
inline constexpr const char kNoResultSet[] = "The statement returned no result set";
inline constexpr const char kNoSql[] = "The query has no SQL text";
inline constexpr const char kNotOpen[] = "Dataset not open";
inline constexpr const char kNotEditing[] = "Dataset not in edit or insert mode";
inline constexpr const char kEmptyDataset[] = "Cannot perform this operation on an empty dataset";
inline constexpr const char kOpenDataset[] = "Cannot perform this operation on an open dataset";
inline constexpr const char kFieldNotFound[] = "Field '%1' not found";
inline constexpr const char kLocateMismatch[] = "Locate needs as many values as field names";
inline constexpr const char kBadProcName[] = "Invalid stored procedure name: %1";
inline constexpr const char kProcNotFound[] = "Stored procedure not found: %1";
inline constexpr const char kParamNotFound[] = "Parameter '%1' not found";
inline constexpr const char kBadFileName[] = "Invalid file name: %1";
inline constexpr const char kFileNotFound[] = "File not found on the server: %1";
inline constexpr const char kFileDamaged[] = "The stored file is damaged: %1";
inline constexpr const char kDeviceNotReadable[] = "The local file is not open for reading";
inline constexpr const char kDeviceWriteFailed[] = "Writing the local file failed: %1";
inline constexpr const char kDeviceOpenFailed[] = "The local file cannot be opened: %1";
inline constexpr const char kPasswordEncrypt[] = "The password could not be encrypted";

} // namespace dx::mw::texts
