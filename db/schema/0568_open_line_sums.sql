-- The copies on open outbound slips per book, price and warehouse class, as a few partial sums
-- the stock box adds up: a best-seller on tens of thousands of open slips costs the box a handful
-- of rows instead of a read of every open line. The open lines' triggers (see
-- db/functions/0565_open_slip_lines.sql) add what they write to a part no other transaction
-- holds, and start a new part when every part of the book is held: two stations writing lines of
-- the same book never wait for each other, and a book has at most as many parts as stations ever
-- wrote it at once. A part's copies and lines may go below zero (lines written through one part
-- and removed through another); only the book's total is a figure. LINES counts the open lines
-- with copies, so that a book whose lines are all gone reads as none (the box's "nothing known").
CREATE TABLE dx_trx_open_sum (
    part_id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    pub_code varchar(6) NOT NULL,
    good_code varchar(12) NOT NULL,
    price numeric NOT NULL,
    in_gb varchar(1) NOT NULL,
    qty numeric NOT NULL,
    lines bigint NOT NULL
) WITH (fillfactor = 50);
-- Copies and lines are left out of the index and the pages keep room, so that adding to a part is
-- a heap-only update: a confirmation of thousands of lines adds to as many parts.
CREATE INDEX dx_trx_open_sum_good_ix ON dx_trx_open_sum (pub_code, good_code, price, in_gb);

INSERT INTO dx_trx_open_sum (pub_code, good_code, price, in_gb, qty, lines)
SELECT o.pub_code, o.good_code, o.price, o.in_gb, sum(o.qty), count(*)
  FROM dx_trx_open_line o
 WHERE o.price IS NOT NULL AND o.in_gb IS NOT NULL AND o.qty IS NOT NULL
 GROUP BY 1, 2, 3, 4;
