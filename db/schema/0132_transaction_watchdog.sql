-- The bound of users' transactions (db/PRIVILEGES.md): a user's transaction that has run longer
-- than XACT_LIMIT, or that holds a lock another session has waited for longer than WAIT_LIMIT, is
-- ended by the watchdog. WAIT_LIMIT stays under the users' lock time-out (10 s), so that the
-- waiting statement gets through instead of failing. One row.
CREATE TABLE dx_watchdog_setting (
    one        boolean PRIMARY KEY DEFAULT true CHECK (one),
    xact_limit interval NOT NULL DEFAULT '5 minutes' CHECK (xact_limit >= interval '1 second'),
    wait_limit interval NOT NULL DEFAULT '5 seconds' CHECK (wait_limit >= interval '1 second')
);
INSERT INTO dx_watchdog_setting DEFAULT VALUES;
