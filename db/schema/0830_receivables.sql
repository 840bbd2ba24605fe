-- Receivables: the entries staff record by hand (collections, balance adjustments, reconciliation
-- notes), the closed receivable balance of each partner per month and the months closed.

CREATE TABLE ar_coll_tbl (
    pub_code       varchar(6) NOT NULL,
    coll_date      varchar(8) NOT NULL,
    coll_num       varchar(4) NOT NULL,
    cust_code      varchar(8),
    coll_gb        varchar(1) DEFAULT '1',
    coll_type      varchar(1) DEFAULT '2',
    coll_amt       numeric DEFAULT 0,
    note_no        varchar(30),
    issuer         varchar(50),
    issue_date     varchar(8),
    maturity_date  varchar(8),
    pay_bank       varchar(30),
    receipt_name   varchar(30),
    comments       varchar(100),
    cancel_yn      varchar(1) DEFAULT 'N',
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    CONSTRAINT ar_coll_tbl_pk PRIMARY KEY (pub_code, coll_date, coll_num)
);
CREATE INDEX ar_coll_tbl_cust_ix ON ar_coll_tbl (pub_code, cust_code, coll_date);

CREATE TABLE ar_pay_ctrl (
    pub_code   varchar(6) NOT NULL,
    ctrl_date  varchar(8) NOT NULL,
    ctrl_num   varchar(4) NOT NULL,
    cust_code  varchar(8),
    ctrl_gb    varchar(2),
    ctrl_amt   numeric DEFAULT 0,
    comments   varchar(100),
    cancel_yn  varchar(1) DEFAULT 'N',
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT ar_pay_ctrl_pk PRIMARY KEY (pub_code, ctrl_date, ctrl_num)
);
CREATE INDEX ar_pay_ctrl_cust_ix ON ar_pay_ctrl (pub_code, cust_code, ctrl_date);

CREATE TABLE ar_con_trx (
    pub_code   varchar(6) NOT NULL,
    cont_date  varchar(8) NOT NULL,
    cont_num   varchar(4) NOT NULL,
    cust_code  varchar(8),
    cont_gb    varchar(1) DEFAULT '1',
    comments   varchar(100),
    cancel_yn  varchar(1) DEFAULT 'N',
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT ar_con_trx_pk PRIMARY KEY (pub_code, cont_date, cont_num)
);
CREATE INDEX ar_con_trx_cust_ix ON ar_con_trx (pub_code, cust_code, cont_date);

-- The closed receivable balance of a partner at the end of a month. OPEN_YN 'Y' marks a balance
-- typed in as the partner's opening balance: the closings keep it as it is.
CREATE TABLE io_close_cust (
    pub_code   varchar(6) NOT NULL,
    clos_mont  varchar(6) NOT NULL,
    cust_code  varchar(8) NOT NULL,
    prev_left  numeric DEFAULT 0,
    sale_amut  numeric DEFAULT 0,
    retu_amut  numeric DEFAULT 0,
    coll_amut  numeric DEFAULT 0,
    ctrl_amut  numeric DEFAULT 0,
    curr_left  numeric DEFAULT 0,
    open_yn    varchar(1) NOT NULL DEFAULT 'N',
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT io_close_cust_pk PRIMARY KEY (pub_code, clos_mont, cust_code)
);
CREATE INDEX io_close_cust_cust_ix ON io_close_cust (pub_code, cust_code, clos_mont);

-- The months whose receivable balances are closed, per publisher, whether or not a partner has a
-- row in them: a balance at a date starts from the latest one before it.
CREATE TABLE io_close_cust_run (
    pub_code   varchar(6) NOT NULL,
    clos_mont  varchar(6) NOT NULL,
    mod_emp    varchar(8),
    mod_date   timestamp(0),
    CONSTRAINT io_close_cust_run_pk PRIMARY KEY (pub_code, clos_mont)
);

-- One partner's slips and returns over a period, for the balances and the ledgers.
CREATE INDEX dx_trx_hdr_cust_date_ix ON dx_trx_hdr (pub_code, cust_code, trx_date);
CREATE INDEX dx_ret_hdr_cust_date_ix ON dx_ret_hdr (pub_code, cust_code, ret_date);

-- The balance package the screens call (pkg_balance.fun_balance ...).
CREATE SCHEMA pkg_balance;
