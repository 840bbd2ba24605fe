// A binary parameter of the data module's statement query: the bytes arrive as they were, zero
// bytes and invalid UTF-8 included.
#include "core/dmf.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

TEST(BlobParams, BytesReachTheTableAsTheyWere) {
    dxtest::superExec("CREATE TABLE IF NOT EXISTS dmf_blob (id int PRIMARY KEY, body bytea); TRUNCATE dmf_blob");
    dx::TDMF dm;
    dm.Request1.connect(dxtest::superParams());
    QByteArray bytes("%PDF-1.4\n", 9);
    bytes.append('\0').append(char(0xff)).append(char(0xfe)).append("'; --");
    dm.qr_update.setSql(QStringLiteral("INSERT INTO dmf_blob (id, body) VALUES (1, :BODY)"));
    dm.AddBlobParams(QStringLiteral("BODY"), bytes);
    dm.qr_update.execSql();
    EXPECT_EQ(dxtest::superValue("SELECT encode(body, 'hex') FROM dmf_blob WHERE id = 1"),
              bytes.toHex().toStdString());
}

} // namespace
