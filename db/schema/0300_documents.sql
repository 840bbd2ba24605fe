-- The document families, the inspection scans, the statement print queue, the period closings and
-- the stock ledger with its balances.

-- Inbound receipts: the header (the lines exist already).
CREATE TABLE po_rcv_hdr (
    header_id   varchar(20) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    trx_date    varchar(8) NOT NULL,
    rcv_num     varchar(4) NOT NULL,
    in_type     varchar(1),
    in_gb       varchar(1),
    bind_code   varchar(8),
    tot_qty     numeric DEFAULT 0,
    tot_amt     numeric DEFAULT 0,
    tot_vat     numeric DEFAULT 0,
    comp_yn     varchar(1) DEFAULT 'N',
    comments    varchar(50),
    cancel_yn   varchar(1) DEFAULT 'N',
    old_trxnum  varchar(20),
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT po_rcv_hdr_pk PRIMARY KEY (pub_code, trx_date, rcv_num),
    CONSTRAINT po_rcv_hdr_header_uk UNIQUE (header_id)
);

-- Stock transfers between the stock classes.
CREATE TABLE dx_move_hdr (
    header_id      varchar(20) NOT NULL,
    pub_code       varchar(6) NOT NULL,
    mov_date       varchar(8) NOT NULL,
    mov_num        varchar(4) NOT NULL,
    in_gb          varchar(1),
    mov_type       varchar(1),
    bill_yn        varchar(1) DEFAULT 'N',
    tot_qty        numeric DEFAULT 0,
    tot_amt        numeric DEFAULT 0,
    comp_yn        varchar(1) DEFAULT 'N',
    comments       varchar(100),
    ret_header_id  varchar(20),
    cancel_yn      varchar(1) DEFAULT 'N',
    old_trxnum     varchar(20),
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    CONSTRAINT dx_move_hdr_pk PRIMARY KEY (pub_code, mov_date, mov_num),
    CONSTRAINT dx_move_hdr_header_uk UNIQUE (header_id)
);

CREATE TABLE dx_move_dtl (
    header_id   varchar(20) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    mov_date    varchar(8) NOT NULL,
    mov_num     varchar(4) NOT NULL,
    line_num    varchar(4) NOT NULL,
    good_code   varchar(12),
    loc_code    varchar(20),
    price       numeric DEFAULT 0,
    qty         numeric DEFAULT 0,
    amt         numeric DEFAULT 0,
    grade       varchar(1) DEFAULT 'A',
    cancel_yn   varchar(1) DEFAULT 'N',
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_move_dtl_pk PRIMARY KEY (pub_code, mov_date, mov_num, line_num)
);
CREATE INDEX dx_move_dtl_header_ix ON dx_move_dtl (header_id);
CREATE INDEX dx_move_dtl_good_ix ON dx_move_dtl (pub_code, good_code);

-- Returned books planned for disposal.
CREATE TABLE dx_pyegi_hdr (
    header_id      varchar(20) NOT NULL,
    pub_code       varchar(6) NOT NULL,
    mov_date       varchar(8) NOT NULL,
    mov_num        varchar(4) NOT NULL,
    in_gb          varchar(1),
    tot_qty        numeric DEFAULT 0,
    tot_amt        numeric DEFAULT 0,
    comp_yn        varchar(1) DEFAULT 'N',
    send_yn        varchar(1) DEFAULT 'N',
    send_date      varchar(8),
    comments       varchar(100),
    mov_header_id  varchar(20),
    cancel_yn      varchar(1) DEFAULT 'N',
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    CONSTRAINT dx_pyegi_hdr_pk PRIMARY KEY (pub_code, mov_date, mov_num),
    CONSTRAINT dx_pyegi_hdr_header_uk UNIQUE (header_id)
);

CREATE TABLE dx_pyegi_dtl (
    header_id   varchar(20) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    mov_date    varchar(8) NOT NULL,
    mov_num     varchar(4) NOT NULL,
    line_num    varchar(4) NOT NULL,
    good_code   varchar(12),
    loc_code    varchar(20),
    price       numeric DEFAULT 0,
    qty         numeric DEFAULT 0,
    amt         numeric DEFAULT 0,
    cancel_yn   varchar(1) DEFAULT 'N',
    grade       varchar(1) DEFAULT 'B',
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_pyegi_dtl_pk PRIMARY KEY (pub_code, mov_date, mov_num, line_num)
);
CREATE INDEX dx_pyegi_dtl_header_ix ON dx_pyegi_dtl (header_id);
CREATE INDEX dx_pyegi_dtl_good_ix ON dx_pyegi_dtl (pub_code, good_code);

-- Wrapped books.
CREATE TABLE dx_rapp_hdr (
    header_id   varchar(20) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    trx_date    varchar(8) NOT NULL,
    trx_num     varchar(4) NOT NULL,
    in_gb       varchar(1),
    bill_yn     varchar(1) DEFAULT 'Y',
    tot_qty     numeric DEFAULT 0,
    tot_amt     numeric DEFAULT 0,
    comp_yn     varchar(1) DEFAULT 'N',
    comments    varchar(100),
    cancel_yn   varchar(1) DEFAULT 'N',
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_rapp_hdr_pk PRIMARY KEY (pub_code, trx_date, trx_num),
    CONSTRAINT dx_rapp_hdr_header_uk UNIQUE (header_id)
);

CREATE TABLE dx_rapp_dtl (
    header_id   varchar(20) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    trx_date    varchar(8) NOT NULL,
    trx_num     varchar(4) NOT NULL,
    line_num    varchar(4) NOT NULL,
    good_code   varchar(12),
    price       numeric DEFAULT 0,
    qty         numeric DEFAULT 0,
    amt         numeric DEFAULT 0,
    cancel_yn   varchar(1) DEFAULT 'N',
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_rapp_dtl_pk PRIMARY KEY (pub_code, trx_date, trx_num, line_num)
);
CREATE INDEX dx_rapp_dtl_header_ix ON dx_rapp_dtl (header_id);

-- The inbound line's header key, used by the header joins.
CREATE INDEX po_rcv_trx_doc_ix ON po_rcv_trx (pub_code, trx_date, rcv_num);

-- Outbound inspection: one row per scan or bundle split.
CREATE TABLE dx_trx_cnf (
    header_id   varchar(20) NOT NULL,
    line_num    varchar(4) NOT NULL,
    pub_code    varchar(6),
    good_code   varchar(12),
    price       numeric DEFAULT 0,
    qty         numeric DEFAULT 0,
    dung_num    numeric DEFAULT 0,
    scan_yn     varchar(1) DEFAULT 'Y',
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_trx_cnf_pk PRIMARY KEY (header_id, line_num)
);

-- The statement print run's queue (latest run per user) and its history.
CREATE TABLE print_slip (
    emp_no      varchar(8) NOT NULL,
    header_id   varchar(20) NOT NULL,
    cre_date    timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    CONSTRAINT print_slip_pk PRIMARY KEY (emp_no, header_id)
);

CREATE TABLE print_slip_temp (
    prt_date    timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
    emp_no      varchar(8) NOT NULL,
    header_id   varchar(20) NOT NULL,
    cre_date    timestamp(0)
);
CREATE INDEX print_slip_temp_date_ix ON print_slip_temp (prt_date);
CREATE INDEX print_slip_temp_emp_ix ON print_slip_temp (emp_no);

-- Closed months of documents per publisher: STATUS_CODE 'N' closes the month.
CREATE TABLE dx_mon_closing (
    period_name  varchar(6) NOT NULL,
    pub_code     varchar(6) NOT NULL,
    status_code  varchar(1),
    fin_sts      varchar(1),
    cre_date     timestamp(0),
    cre_emp      varchar(8),
    mod_date     timestamp(0),
    mod_emp      varchar(8),
    CONSTRAINT dx_mon_closing_pk PRIMARY KEY (period_name, pub_code)
);

-- Closed stock per month, publisher, warehouse class, book and price.
CREATE TABLE dx_stock_month (
    yyyymm     varchar(6) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    loc_gu     varchar(1) NOT NULL,
    good_code  varchar(12) NOT NULL,
    price      numeric NOT NULL,
    a_qty_pre  numeric DEFAULT 0,
    b_qty_pre  numeric DEFAULT 0,
    c_qty_pre  numeric DEFAULT 0,
    ipgo       numeric DEFAULT 0,
    chulgo     numeric DEFAULT 0,
    banpum     numeric DEFAULT 0,
    heasong    numeric DEFAULT 0,
    mov_gba    numeric DEFAULT 0,
    mov_gbb    numeric DEFAULT 0,
    mov_gbc_a  numeric DEFAULT 0,
    mov_gbc_b  numeric DEFAULT 0,
    mov_chul   numeric DEFAULT 0,
    a_qty_cnt  numeric DEFAULT 0,
    b_qty_cnt  numeric DEFAULT 0,
    a_qty_end  numeric DEFAULT 0,
    b_qty_end  numeric DEFAULT 0,
    c_qty_end  numeric DEFAULT 0,
    ipgo_h     numeric DEFAULT 0,
    chulgo_h   numeric DEFAULT 0,
    banpum_h   numeric DEFAULT 0,
    mod_emp    varchar(8),
    mod_date   timestamp(0),
    CONSTRAINT dx_stock_month_pk PRIMARY KEY (yyyymm, pub_code, good_code, price, loc_gu)
);
CREATE INDEX dx_stock_month_pub_ix ON dx_stock_month (pub_code, yyyymm);

-- Each run of the monthly stock closing: the last ledger row it counted, so that stock at a later
-- date adds the rows confirmed after the run for dates inside the closed month.
CREATE TABLE dx_stock_month_run (
    yyyymm     varchar(6) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    io_hwm     bigint NOT NULL,
    mod_emp    varchar(8),
    mod_date   timestamp(0),
    CONSTRAINT dx_stock_month_run_pk PRIMARY KEY (pub_code, yyyymm)
);

-- What each kind of movement does to the stock classes: A good, B returned, C disposed,
-- D planned for disposal (returned copies on confirmed disposal-planned documents not yet sent).
CREATE TABLE dx_stock_measure (
    measure  varchar(10) NOT NULL,
    a_sign   integer NOT NULL,
    b_sign   integer NOT NULL,
    c_sign   integer NOT NULL,
    d_sign   integer NOT NULL,
    CONSTRAINT dx_stock_measure_pk PRIMARY KEY (measure)
);
INSERT INTO dx_stock_measure (measure, a_sign, b_sign, c_sign, d_sign) VALUES
    ('IPGO',       1,  0, 0, 0),
    ('CHULGO',    -1,  0, 0, 0),
    ('BANPUM',     0,  1, 0, 0),
    ('MOV_GBA',   -1,  1, 0, 0),
    ('MOV_GBB',    1, -1, 0, 0),
    ('MOV_GBC_A', -1,  0, 1, 0),
    ('MOV_GBC_B',  0, -1, 1, 0),
    ('MOV_CHUL',   0, -1, 0, 0),
    ('A_QTY_CNT',  1,  0, 0, 0),
    ('B_QTY_CNT',  0,  1, 0, 0),
    ('PYEGI',      0,  0, 0, 1);

-- The stock ledger: one row per confirmed document line and measure; an un-confirmation writes the
-- same rows with the quantity negated. IO_DATE is the document's date.
CREATE TABLE dx_stock_io (
    io_id      bigserial NOT NULL,
    loc_gu     varchar(1) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    good_code  varchar(12) NOT NULL,
    price      numeric NOT NULL,
    io_date    varchar(8) NOT NULL,
    measure    varchar(10) NOT NULL CHECK (measure IN ('IPGO', 'CHULGO', 'BANPUM', 'MOV_GBA', 'MOV_GBB', 'MOV_GBC_A',
                                                       'MOV_GBC_B', 'MOV_CHUL', 'A_QTY_CNT', 'B_QTY_CNT', 'PYEGI')),
    qty        numeric NOT NULL,
    amt        numeric NOT NULL DEFAULT 0,
    header_id  varchar(20) NOT NULL,
    line_num   varchar(4),
    -- Dated inside a month whose stock was already closed when the row was written.
    late       boolean NOT NULL DEFAULT false,
    cre_date   timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    cre_emp    varchar(8)
);
CREATE INDEX dx_stock_io_late_ix ON dx_stock_io (pub_code, good_code, io_id) WHERE late;
-- Rows are only appended, in io_id order: a block-range index finds the rows after a closing.
CREATE INDEX dx_stock_io_id_ix ON dx_stock_io USING brin (io_id);
CREATE INDEX dx_stock_io_pub_date_ix ON dx_stock_io (pub_code, io_date);
CREATE INDEX dx_stock_io_book_ix ON dx_stock_io (pub_code, good_code, io_date);
CREATE INDEX dx_stock_io_header_ix ON dx_stock_io (header_id);

-- Current stock per warehouse class, publisher, book and price, kept with the ledger.
CREATE TABLE dx_stock_bal (
    loc_gu     varchar(1) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    good_code  varchar(12) NOT NULL,
    price      numeric NOT NULL,
    qty_a      numeric NOT NULL DEFAULT 0,
    qty_b      numeric NOT NULL DEFAULT 0,
    qty_c      numeric NOT NULL DEFAULT 0,
    qty_d      numeric NOT NULL DEFAULT 0,
    mod_date   timestamp(0),
    CONSTRAINT dx_stock_bal_pk PRIMARY KEY (loc_gu, pub_code, good_code, price)
) WITH (fillfactor = 50);  -- room on each page, so that the frequent updates stay heap-only
CREATE INDEX dx_stock_bal_book_ix ON dx_stock_bal (pub_code, good_code);

-- Schemas standing for the stock packages the screens call (pkg_curr_stock.fun_curr_stock ...).
CREATE SCHEMA pkg_curr_stock;
CREATE SCHEMA pkg_stock_qty;
