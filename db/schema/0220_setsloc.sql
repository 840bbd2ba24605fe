-- Set books' components, warehouse locations and the location-number list, and the stock detail
-- by location that a location's delete looks at.

-- The component books of a set book (the set itself is a 'SET_BOOK' row of DX_ETC_MST).
CREATE TABLE dx_set_mst (
    pub_code   varchar(6) NOT NULL,
    set_code   varchar(12) NOT NULL,
    good_code  varchar(12) NOT NULL,
    use_yn     varchar(1) DEFAULT 'Y',
    sort       numeric,
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT dx_set_mst_pk PRIMARY KEY (pub_code, set_code, good_code)
);
CREATE INDEX dx_set_mst_good_ix ON dx_set_mst (pub_code, good_code);

-- Storage locations of a business group's warehouse, with their rack class (common code LOC_GUB).
CREATE TABLE dx_loc_mst (
    grp_code   varchar(3) NOT NULL,
    loc_code   varchar(20) NOT NULL,
    loc_gub    varchar(1) DEFAULT '1',
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT dx_loc_mst_pk PRIMARY KEY (grp_code, loc_code)
);

-- The location numbers whose barcode labels are printed.
CREATE TABLE dx_loc_temp (
    grp_code   varchar(3) NOT NULL,
    loc_code   varchar(20) NOT NULL,
    CONSTRAINT dx_loc_temp_pk PRIMARY KEY (grp_code, loc_code)
);

-- Stock of a book at a location. The stock model keeps the quantities; a location that a row
-- still names cannot be deleted.
CREATE TABLE IF NOT EXISTS dx_stock_dtl (
    grp_code   varchar(3) NOT NULL,
    loc_code   varchar(20) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    good_code  varchar(12) NOT NULL,
    qty        numeric DEFAULT 0,
    mod_date   timestamp(0),
    CONSTRAINT dx_stock_dtl_pk PRIMARY KEY (grp_code, loc_code, pub_code, good_code)
);
CREATE INDEX IF NOT EXISTS dx_stock_dtl_loc_ix ON dx_stock_dtl (loc_code);
