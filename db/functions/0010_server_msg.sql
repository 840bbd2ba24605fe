-- A server message: recorded with the sending login role and the time. "Excel" asks whether the
-- file store holds the file named in the message ('Y' or 'N'); every other command answers ''.
-- A message is a file name (at most 255 characters) or a short notice: one longer than 1,000
-- characters is refused, so that no caller fills the log with a few calls.
CREATE OR REPLACE FUNCTION dx_server_msg(p_command varchar, p_message varchar)
RETURNS varchar
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF length(p_message) > 1000 THEN
        RAISE EXCEPTION ' 메시지가 너무 깁니다 (1000자 이내). ' USING ERRCODE = 'string_data_right_truncation';
    END IF;
    INSERT INTO dx_server_msg_log (command, message, sender)
    VALUES (COALESCE(p_command, ''), p_message, session_user);
    IF p_command = 'Excel' THEN
        RETURN CASE WHEN EXISTS (SELECT 1 FROM dx_file_store WHERE file_name = p_message) THEN 'Y' ELSE 'N' END;
    END IF;
    RETURN '';
END;
$$;
