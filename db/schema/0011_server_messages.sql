-- Messages clients send to the server (the login message "MSG" among them), with who and when.
CREATE TABLE dx_server_msg_log (
    msg_id    bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    command   varchar(100) NOT NULL,
    message   text,
    sender    varchar(63)  NOT NULL DEFAULT session_user,
    sent_date timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX dx_server_msg_log_date_ix ON dx_server_msg_log (sent_date);
