-- A server message: recorded with the sending login role and the time. "Excel" asks whether the
-- file store holds the file named in the message ('Y' or 'N'); every other command answers ''.
CREATE OR REPLACE FUNCTION dx_server_msg(p_command varchar, p_message varchar)
RETURNS varchar
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    INSERT INTO dx_server_msg_log (command, message, sender)
    VALUES (COALESCE(p_command, ''), p_message, session_user);
    IF p_command = 'Excel' THEN
        RETURN CASE WHEN EXISTS (SELECT 1 FROM dx_file_store WHERE file_name = p_message) THEN 'Y' ELSE 'N' END;
    END IF;
    RETURN '';
END;
$$;
