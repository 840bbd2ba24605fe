-- The further bounds of users' holds (db/PRIVILEGES.md, "What bounds a hold"):
--   STATEMENT_LIMIT       the longest any statement of a user's session may run, whatever time-out
--                         the session set for itself (the client's statement time-out of 60 s,
--                         with a few seconds for the client's own cancel to come first);
--   HELD_STATEMENT_LIMIT  the longest a statement may run while another session has waited for a
--                         lock it holds longer than WAIT_LIMIT (work marked long is not held to it);
--   CHAIN_LIMIT           the longest a transaction may run on to later statements while another
--                         session waits for its lock (under the users' lock time-out of 10 s, so
--                         the waiting statement goes through; work marked long is not held to it);
--   IDLE_LIMIT            how long a transaction may sit idle while another session waits for it.
ALTER TABLE dx_watchdog_setting
    ADD COLUMN statement_limit interval NOT NULL DEFAULT '65 seconds'
        CHECK (statement_limit >= interval '1 second'),
    ADD COLUMN held_statement_limit interval NOT NULL DEFAULT '30 seconds'
        CHECK (held_statement_limit >= interval '1 second'),
    ADD COLUMN chain_limit interval NOT NULL DEFAULT '8 seconds' CHECK (chain_limit >= interval '1 second'),
    ADD COLUMN idle_limit interval NOT NULL DEFAULT '1 second' CHECK (idle_limit >= interval '0 seconds');
