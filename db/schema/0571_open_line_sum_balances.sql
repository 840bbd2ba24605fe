-- The open lines a confirmation takes out of the partial sums, kept on the balance rows it posts
-- to: OPEN_QTY and OPEN_LINES are added to the book's parts (DX_TRX_OPEN_SUM) of the same
-- publisher, book, price and class, so the copies on open slips are the parts' sum plus these.
-- A confirmation writes every balance row of its lines already, holding their locks, so taking
-- its lines out costs the upsert two more columns instead of a second write a book; the line
-- writers never touch these rows, so two stations writing lines of one book still write parts of
-- their own. Neither column is indexed: the posting's updates stay heap-only.
ALTER TABLE dx_stock_bal ADD COLUMN open_qty numeric NOT NULL DEFAULT 0,
                         ADD COLUMN open_lines bigint NOT NULL DEFAULT 0;
