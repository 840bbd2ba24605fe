-- The posting order, the closing locks and the check of what the stock can take: internal, for the
-- procedures' owner.
REVOKE ALL ON FUNCTION dx_close_post_order(varchar, varchar, varchar[]) FROM PUBLIC;
REVOKE ALL ON FUNCTION dx_doc_unpostable_msg(varchar, varchar) FROM PUBLIC;
REVOKE ALL ON FUNCTION dx_close_lock(varchar, varchar, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_close_post_order(varchar, varchar, varchar[]) TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_doc_unpostable_msg(varchar, varchar) TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_close_lock(varchar, varchar, varchar) TO dx_owner;
