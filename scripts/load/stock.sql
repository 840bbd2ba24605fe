-- The stock box of the slip screen for a book at its list price; half the asks are for one of
-- the publisher's five busy books.
\set p random(1, 300)
\set k random(1, 10)
\set b random(1, 100)
SELECT QTY_A, QTY_RSV, QTY_REM, QTY_B, QTY_D FROM PKG_CURR_STOCK.FUN_CURR_STOCK('1', '2' || lpad(:p::text, 5, '0'), '2' || lpad(:p::text, 5, '0') || lpad((CASE WHEN :k <= 5 THEN :k ELSE :b END)::text, 6, '0'), 10000);
