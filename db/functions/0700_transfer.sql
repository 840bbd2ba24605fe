-- Stock transfers: the converted quantities the transfer lists show. Confirmation, numbering and
-- the batch procedures are the document model's (0300, 0320).

-- The converted copies of a whole transfer: its live lines, each rounded up.
CREATE OR REPLACE FUNCTION fn_move_hwan_qty(p_header_id varchar) RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE(sum(ceil(d.qty * fn_hwan_cnt(g.change_num))), 0)
      FROM dx_move_dtl d
      JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
     WHERE d.header_id = p_header_id AND d.cancel_yn = 'N'
$$;
