-- The partial sums of the open lines by slot: a transaction adds what its lines change to the
-- parts of the slot it holds (a transaction advisory lock of its own, taken without waiting, see
-- dx_trx_open_sum_add), so a part is written by one transaction at a time without a row lock taken
-- first, and a confirmation of thousands of books adds to them in one update. A book has a part
-- per slot that ever wrote it; the parts made before take the slots 0, 1, ... in their order, and
-- a part written straight (a load that sums a publisher's open lines again) is slot 0's.
ALTER TABLE dx_trx_open_sum ADD COLUMN slot integer;
UPDATE dx_trx_open_sum s SET slot = r.n
  FROM (SELECT o.part_id, row_number() OVER (PARTITION BY o.pub_code, o.good_code, o.price, o.in_gb
                                             ORDER BY o.part_id) - 1 AS n
          FROM dx_trx_open_sum o) r
 WHERE r.part_id = s.part_id;
ALTER TABLE dx_trx_open_sum ALTER COLUMN slot SET NOT NULL, ALTER COLUMN slot SET DEFAULT 0;
DROP INDEX dx_trx_open_sum_good_ix;
-- Copies and lines stay out of the index, so an addition is still a heap-only update.
CREATE UNIQUE INDEX dx_trx_open_sum_slot_uk ON dx_trx_open_sum (pub_code, good_code, price, in_gb, slot);
