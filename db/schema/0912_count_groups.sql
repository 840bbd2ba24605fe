-- Count entries are numbered within their business group (the group of the entry's publisher,
-- kept on the row and part of the key): a group's entries never wait for another group's, learn
-- how many it made, or use up its numbers of the same date and counting employee's name.
ALTER TABLE silsa_stock_invent ADD COLUMN grp_code varchar(3);
-- The entries already counted keep what they are (no guard is asked of them).
SET LOCAL session_replication_role = replica;
UPDATE silsa_stock_invent i
   SET grp_code = COALESCE((SELECT p.grp_code FROM dx_pub_mst p WHERE p.pub_code = i.pub_code), '');
SET LOCAL session_replication_role = origin;
ALTER TABLE silsa_stock_invent ALTER COLUMN grp_code SET NOT NULL;
ALTER TABLE silsa_stock_invent DROP CONSTRAINT silsa_stock_invent_pk;
ALTER TABLE silsa_stock_invent ADD CONSTRAINT silsa_stock_invent_pk PRIMARY KEY (grp_code, trx_date, user_name, trx_num);
