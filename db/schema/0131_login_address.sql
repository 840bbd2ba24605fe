-- The address the server sees of the session that wrote a login-log row ('local' over the socket),
-- beside LOGIN_IP, the one the workstation reports.
ALTER TABLE user_login_log ADD COLUMN login_server_ip varchar(50);
