-- The stock box of the slip screen for a book at its list price; half the asks are for one of
-- the publisher's five busy books, and two in five are for the large publisher (200001, 42,000
-- open slips, every one of its books on thousands of them, its first book, the best-seller, on
-- every one).
\set p random(1, 300)
\set big random(1, 5)
\set p (case when :big <= 2 then 1 else :p end)
\set k random(1, 10)
\set b random(1, 100)
SELECT QTY_A, QTY_RSV, QTY_REM, QTY_B, QTY_D FROM PKG_CURR_STOCK.FUN_CURR_STOCK('1', '2' || lpad(:p::text, 5, '0'), '2' || lpad(:p::text, 5, '0') || lpad((CASE WHEN :k <= 5 THEN :k ELSE :b END)::text, 6, '0'), 10000);
