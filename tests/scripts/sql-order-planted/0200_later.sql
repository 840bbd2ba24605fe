-- Defines what the earlier file uses, and calls back into it, which is allowed.
CREATE OR REPLACE FUNCTION dx_later_total(p_code varchar) RETURNS numeric
    LANGUAGE sql STABLE
AS $$ SELECT dx_first_total(p_code) $$;

CREATE OR REPLACE VIEW dx_later_view AS SELECT 'A'::varchar AS code, 1::numeric AS qty;
