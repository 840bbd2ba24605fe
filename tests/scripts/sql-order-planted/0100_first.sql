-- Calls a function and reads a view that only the later file makes.
CREATE OR REPLACE FUNCTION dx_first_total(p_code varchar) RETURNS numeric
    LANGUAGE plpgsql STABLE
AS $$
BEGIN
    -- dx_later_total(p_code) in a comment is no call.
    RETURN (SELECT sum(v.qty) FROM dx_later_view v WHERE v.code = p_code) + dx_later_total (p_code);
END;
$$;
