-- The privilege model's own bookkeeping (see db/PRIVILEGES.md).

-- Login roles whose password was set through dx_set_user_password. The role-management functions
-- run as a role that cannot read pg_authid, so they learn from here whether a role has a password.
CREATE TABLE dx_role_password (
    role_name  name PRIMARY KEY,
    set_date   timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);

-- The login log names the user whose session wrote the row; rows are written and closed only
-- through dx_login_log_write and dx_login_log_close.
ALTER TABLE user_login_log ADD COLUMN login_user_id varchar(8);
CREATE INDEX user_login_log_user_ix ON user_login_log (login_user_id);
