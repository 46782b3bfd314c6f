#pragma once
// quorant-cli's answer to SIGINT, SIGTERM and SIGHUP: remove the temporary files of the work in
// hand (a workbook being written), then end as the signal would have ended it.
void removeTemporaryFilesOnInterrupt();
