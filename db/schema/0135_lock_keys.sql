-- The texts of lock keys that are no short run of digits (db/functions/0135_lock_keys.sql): one
-- row per key space and text, whose number is the key. Only the procedures' owner reads or adds
-- rows.
CREATE TABLE dx_lock_name (
    space  smallint NOT NULL,
    name   text NOT NULL,
    id     bigint GENERATED ALWAYS AS IDENTITY,
    CONSTRAINT dx_lock_name_pk PRIMARY KEY (space, name)
);
