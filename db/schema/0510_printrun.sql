-- The statement print run: the two message lines each business group prints at the foot of its
-- statements.
CREATE TABLE slip_msg (
    grp_code   varchar(3) NOT NULL,
    comments   varchar(100),
    comments2  varchar(100),
    cre_date   timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT slip_msg_pk PRIMARY KEY (grp_code)
);
