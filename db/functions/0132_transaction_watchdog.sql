-- The watchdog of users' transactions. PostgreSQL 15 has no time-out for a whole transaction, and
-- the idle one never fires while a statement runs: a chain of short statements keeps a transaction
-- open, and every row and numbering lock it took, for as long as its user likes.
--
-- One round ends the session of every user's login role (dxu_..., a member of our groups) in this
-- database whose transaction has run longer than the setting's XACT_LIMIT, or that holds a lock
-- a session of this database has waited for longer than WAIT_LIMIT while the holder sat idle in its
-- transaction or went on to later statements. A holder still running the one statement that was
-- already running when the wait began (a closing, a stock-taking adjustment) is left to its
-- statement time-out: that work is bounded already, and ending it would throw it away for a
-- confirmation that can as well wait. A holder that waits itself is left to the next round: the one
-- at the head of the chain goes first, and a session that only queues behind another is never taken
-- for the holder. Superusers, the owner roles and every other
-- role are never ended; the function's owner may not signal a superuser in any case.
CREATE OR REPLACE FUNCTION dx_watchdog_round() RETURNS integer
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    s dx_watchdog_setting%ROWTYPE;
    r record;
    ended integer := 0;
BEGIN
    SELECT * INTO s FROM dx_watchdog_setting;
    -- The activity view is read once per transaction unless its snapshot is let go.
    PERFORM pg_stat_clear_snapshot();
    FOR r IN
        WITH users AS (
            SELECT a.pid, a.usename, a.xact_start, a.wait_event_type, a.state, a.query_start
              FROM pg_stat_activity a JOIN pg_roles ro ON ro.oid = a.usesysid
             WHERE a.datname = current_database() AND a.backend_type = 'client backend'
               AND a.pid <> pg_backend_pid() AND NOT ro.rolsuper AND ro.rolname LIKE 'dxu\_%'
               AND (pg_has_role(ro.oid, 'dx_staff', 'MEMBER') OR pg_has_role(ro.oid, 'dx_publisher', 'MEMBER'))),
        waiting AS (
            SELECT l.pid, min(l.waitstart) AS since
              FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid
             WHERE NOT l.granted AND a.datname = current_database()
             GROUP BY l.pid
            HAVING min(l.waitstart) <= clock_timestamp() - s.wait_limit),
        holders AS (
            SELECT b.pid, min(w.since) AS since
              FROM waiting w CROSS JOIN LATERAL unnest(pg_blocking_pids(w.pid)) b(pid)
             GROUP BY b.pid)
        SELECT u.pid, u.usename,
               CASE WHEN u.xact_start <= clock_timestamp() - s.xact_limit
                    THEN 'its transaction ran longer than ' || s.xact_limit
                    ELSE 'another session waited for its lock longer than ' || s.wait_limit END AS why
          FROM users u
         WHERE u.xact_start <= clock_timestamp() - s.xact_limit
            OR EXISTS (SELECT 1 FROM holders h
                        WHERE h.pid = u.pid AND u.wait_event_type IS DISTINCT FROM 'Lock'
                          AND (u.state IS DISTINCT FROM 'active' OR u.query_start > h.since))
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
