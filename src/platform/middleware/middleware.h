#pragma once
// The middleware layer: one blocking session with the database server, SQL with :NAME
// parameters, in-memory datasets, stored procedure calls, transactions, server messages and the
// file store. Every failure raises dx::mw::DxError (the server's message and SQLSTATE).
//
//   dx::mw::Connection db;
//   db.connect({host, port, "dorvex", loginRole, password}); // the user's own login role
//
//   dx::mw::Query q(&db);
//   q.setSql("SELECT pub_code, pub_name FROM dx_pub_mst WHERE grp_code = :GRP AND pub_code = ANY(:CODES)");
//   q.addParam("GRP", grpCode);                            // '' binds NULL
//   q.addParam("CODES", QStringList{"A01", "A02"});        // bound as an array
//   q.open();
//   for (q.first(); !q.eof(); q.next()) use(q.fieldByName("PUB_NAME").asString());
//
//   db.startTransaction();
//   try { ...; db.commit(); } catch (const dx::mw::DxError&) { if (db.inTransaction()) db.rollBack(); throw;
//   }
//
//   dx::mw::StoredProc sp(&db, "CLOSING_CHK");
//   sp.addParam("P_DATE", date);
//   sp.execProc();
//   QString verdict = sp.paramByName("ERR_MSG").toString();
//
//   dx::mw::DatasetModel model(&q);                        // for a QTableView / the grid
#include "platform/middleware/connection.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/formatfloat.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/field.h"
#include "platform/middleware/params.h"
#include "platform/middleware/query.h"
#include "platform/middleware/sqltranslate.h"
#include "platform/middleware/storedproc.h"
