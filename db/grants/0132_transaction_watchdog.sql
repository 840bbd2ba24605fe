-- The watchdog of users' transactions: its settings and rounds are the superuser's (the scheduler
-- runs them as the one that ran the upgrade); the round runs as dx_role_owner, which reads every
-- session's activity and signals only sessions of non-superusers.
REVOKE ALL ON dx_watchdog_setting FROM PUBLIC;
GRANT SELECT ON dx_watchdog_setting TO dx_role_owner;
GRANT pg_read_all_stats TO dx_role_owner;
REVOKE ALL ON FUNCTION dx_watchdog_round(), dx_watchdog() FROM PUBLIC;
-- The mark of long work: taken by the procedures' owner inside the work; read by the round.
REVOKE ALL ON FUNCTION dx_long_work(integer), dx_long_work_space() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_long_work(integer), dx_long_work_space() TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_long_work_space() TO dx_role_owner;
