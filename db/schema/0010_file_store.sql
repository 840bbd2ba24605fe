-- The file store: named flat files (manuals, update and support files) kept in chunks.
CREATE TABLE dx_file_store (
    file_name   varchar(255) PRIMARY KEY,
    file_size   bigint       NOT NULL DEFAULT 0,
    chunk_count integer      NOT NULL DEFAULT 0,
    cre_emp     varchar(63)  NOT NULL DEFAULT session_user,
    cre_date    timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
    -- Names are flat: no folders, no drive, no control characters.
    CONSTRAINT dx_file_store_name_ck CHECK (
        file_name <> '' AND file_name NOT IN ('.', '..')
        AND file_name !~ '[/\\[:cntrl:]]' AND file_name !~ '^[A-Za-z]:')
);

CREATE TABLE dx_file_chunk (
    file_name varchar(255) NOT NULL REFERENCES dx_file_store (file_name) ON DELETE CASCADE,
    chunk_no  integer      NOT NULL,
    data      bytea        NOT NULL,
    PRIMARY KEY (file_name, chunk_no)
);
-- Chunks are compressed files already (PDF, executables, WAV): skip the compression attempt.
ALTER TABLE dx_file_chunk ALTER COLUMN data SET STORAGE EXTERNAL;
