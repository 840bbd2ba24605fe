-- Work that runs longer than the users' lock time-out (the month's bill run, a count's adjustment,
-- a closing) marks its transaction with a shared advisory lock of this space, the key naming the
-- kind of work (1 bill run, 2 stock-taking adjustment or recording, 3 closing). Edits that would
-- wait on such work are refused by the work's own lock (tried, never waited for), so the watchdog
-- does not end the marked transaction for a wait: it is held to the statement, idle and
-- transaction bounds only. Users take no advisory lock, so no user can mark its own transaction.
CREATE OR REPLACE FUNCTION dx_long_work_space() RETURNS integer
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT 736100 $$;

CREATE OR REPLACE FUNCTION dx_long_work(p_kind integer) RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT pg_advisory_xact_lock_shared(dx_long_work_space(), p_kind) $$;
ALTER FUNCTION dx_long_work(integer) OWNER TO dx_owner;

-- The watchdog of users' transactions. PostgreSQL 15 has no time-out for a whole transaction, the
-- idle one never fires while a statement runs, and a user may lift its own statement time-out: a
-- chain of short statements, or one long statement, keeps a transaction open, and every row and
-- numbering lock it took, for as long as its user likes.
--
-- One round ends the session of every user's login role (dxu_..., a member of our groups) in this
-- database
--   - whose transaction has run longer than XACT_LIMIT, or whose statement longer than
--     STATEMENT_LIMIT, whether or not anyone waits;
--   - that holds a lock a session of this database has waited for longer than WAIT_LIMIT, when
--     the holder has sat idle in its transaction for IDLE_LIMIT, or (unless its transaction is
--     marked as long work, dx_long_work) went on to later statements and its transaction has run
--     longer than CHAIN_LIMIT, or is still in the statement that ran when the wait began and that
--     statement has run longer than HELD_STATEMENT_LIMIT.
-- A wait alone never ends a holder that works on within those bounds: a short wait behind bounded
-- work stays a wait (a confirmation behind its publisher's closing goes through when it ends), and
-- long work makes the edits that conflict with it refuse at once instead of waiting. A holder that
-- waits itself is left to the next round: the one at the head of the chain goes first, and a
-- session that only queues behind another is never taken for the holder. Superusers, the owner
-- roles and every other role are never ended; the function's owner may not signal a superuser in
-- any case.
CREATE OR REPLACE FUNCTION dx_watchdog_round() RETURNS integer
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    s dx_watchdog_setting%ROWTYPE;
    r record;
    ended integer := 0;
    now_ timestamptz;
BEGIN
    SELECT * INTO s FROM dx_watchdog_setting;
    -- The activity view is read once per transaction unless its snapshot is let go.
    PERFORM pg_stat_clear_snapshot();
    now_ := clock_timestamp();
    FOR r IN
        WITH users AS (
            SELECT a.pid, a.usename, a.xact_start, a.wait_event_type, a.state, a.query_start, a.state_change,
                   EXISTS (SELECT 1 FROM pg_locks l
                            WHERE l.pid = a.pid AND l.locktype = 'advisory' AND l.granted AND l.objsubid = 2
                              AND l.classid = dx_long_work_space()::oid AND l.database = a.datid) AS long_work
              FROM pg_stat_activity a JOIN pg_roles ro ON ro.oid = a.usesysid
             WHERE a.datname = current_database() AND a.backend_type = 'client backend'
               AND a.pid <> pg_backend_pid() AND NOT ro.rolsuper AND ro.rolname LIKE 'dxu\_%'
               AND (pg_has_role(ro.oid, 'dx_staff', 'MEMBER') OR pg_has_role(ro.oid, 'dx_publisher', 'MEMBER'))),
        waiting AS (
            SELECT l.pid, min(l.waitstart) AS since
              FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid
             WHERE NOT l.granted AND a.datname = current_database()
             GROUP BY l.pid
            HAVING min(l.waitstart) <= now_ - s.wait_limit),
        holders AS (
            SELECT b.pid, min(w.since) AS since
              FROM waiting w CROSS JOIN LATERAL unnest(pg_blocking_pids(w.pid)) b(pid)
             GROUP BY b.pid),
        judged AS (
            SELECT u.pid, u.usename,
                   CASE WHEN u.xact_start <= now_ - s.xact_limit
                        THEN 'its transaction ran longer than ' || s.xact_limit
                        WHEN u.state = 'active' AND u.query_start <= now_ - s.statement_limit
                        THEN 'its statement ran longer than ' || s.statement_limit
                        WHEN h.pid IS NULL OR u.wait_event_type IS NOT DISTINCT FROM 'Lock'
                        THEN NULL
                        WHEN u.state IS DISTINCT FROM 'active' AND u.state_change <= now_ - s.idle_limit
                        THEN 'it sat idle in its transaction while another session waited for its lock'
                        WHEN u.long_work
                        THEN NULL
                        WHEN u.query_start > h.since AND u.xact_start <= now_ - s.chain_limit
                        THEN 'it went on to later statements while another session waited for its lock, '
                             || 'its transaction longer than ' || s.chain_limit
                        WHEN u.state = 'active' AND u.query_start <= h.since
                             AND u.query_start <= now_ - s.held_statement_limit
                        THEN 'another session waited for its lock while its statement ran longer than '
                             || s.held_statement_limit
                   END AS why
              FROM users u LEFT JOIN holders h ON h.pid = u.pid)
        SELECT j.pid, j.usename, j.why FROM judged j WHERE j.why IS NOT NULL
    LOOP
        IF pg_terminate_backend(r.pid) THEN
            ended := ended + 1;
            RAISE LOG 'watchdog: ended session % of %: %', r.pid, r.usename, r.why;
        END IF;
    END LOOP;
    RETURN ended;
END;
$$;
ALTER FUNCTION dx_watchdog_round() OWNER TO dx_role_owner;

-- What the server's scheduler runs every minute: a round a second until the minute is over (the
-- scheduler's finest step is a minute, and the next run starts as this one ends). It also keeps
-- the scheduler's log of its own runs to a week.
CREATE OR REPLACE FUNCTION dx_watchdog() RETURNS integer
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    until timestamptz := date_trunc('minute', clock_timestamp()) + interval '1 minute';
    ended integer := 0;
BEGIN
    IF to_regclass('cron.job_run_details') IS NOT NULL THEN
        DELETE FROM cron.job_run_details d
         WHERE d.end_time < now() - interval '7 days'
           AND d.jobid IN (SELECT j.jobid FROM cron.job j WHERE j.jobname = 'dx_watchdog');
    END IF;
    LOOP
        ended := ended + dx_watchdog_round();
        EXIT WHEN clock_timestamp() >= until;
        PERFORM pg_sleep(1);
    END LOOP;
    RETURN ended;
END;
$$;
