-- The sales and document statistics read through the rights and row policies of the tables behind
-- them: a publisher's user gets its own publisher's documents whatever code it passes, staff their
-- business group's. The group-wide lists are staff screens by their menu rights only.
DO $$
DECLARE
    f text;
BEGIN
    FOREACH f IN ARRAY ARRAY[
        'dx_title_matches(varchar, varchar)',
        'dx_qty_compare(numeric, varchar, numeric)',
        'dx_sales_lines(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar[], varchar, numeric)',
        'dx_book_sales(varchar, varchar, varchar, varchar, varchar, varchar)',
        'dx_book_sales_partners(varchar, varchar, varchar, varchar, varchar)',
        'dx_book_returns(varchar, varchar, varchar, varchar, varchar)',
        'dx_book_returns_partners(varchar, varchar, varchar, varchar, varchar)',
        'dx_book_recycling(varchar, varchar, varchar, varchar, varchar)',
        'dx_book_recycling_days(varchar, varchar, varchar, varchar, varchar)',
        'dx_class2_outbound(varchar, varchar, varchar)',
        'dx_class2_outbound_partners(varchar, varchar, varchar)',
        'dx_period_returns(varchar, varchar, varchar, varchar, varchar, varchar, varchar)',
        'dx_period_inbound(varchar, varchar, varchar, varchar, varchar, varchar, varchar)',
        'dx_slip_line_changes(varchar, varchar, varchar, varchar, varchar)',
        'dx_pubs_without_orders(varchar, varchar)',
        'dx_period_recycling(varchar, varchar, varchar, varchar, varchar, varchar)',
        'dx_period_wrapping(varchar, varchar, varchar, varchar, varchar, varchar)',
        'dx_book_partner_sales(varchar, varchar, varchar, varchar, varchar)',
        'dx_outbound_ranking(varchar, varchar, varchar, varchar, integer)'] LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_publisher, dx_admin', f);
    END LOOP;
END $$;
