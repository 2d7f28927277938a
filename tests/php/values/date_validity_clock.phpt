--TEST--
dates: validity rules and the current time from the test clock
--INI--
velmora_host.test=1
--FILE--
<?php
$cases = [
    [2024, 2, 29, 23, 59, 59, true],   // leap year
    [2023, 2, 29, 0, 0, 0, false],
    [1900, 2, 29, 0, 0, 0, false],     // not a leap year
    [2000, 2, 29, 0, 0, 0, true],
    [2024, 4, 31, 0, 0, 0, false],
    [2024, 13, 1, 0, 0, 0, false],
    [2024, 0, 1, 0, 0, 0, false],
    [2024, 1, 0, 0, 0, 0, false],
    [2024, 1, 1, 24, 0, 0, false],
    [2024, 1, 1, 0, 60, 0, false],
    [2024, 1, 1, 0, 0, 60, false],
];
foreach ($cases as list($y, $m, $d, $h, $i, $s, $expected)) {
    $date = new_date($y, chr($m), chr($d), chr($h), chr($i), chr($s));
    $valid = date_isvalid($date);
    printf("%04d-%02d-%02d %02d:%02d:%02d %s%s\n", $y, $m, $d, $h, $i, $s, $valid ? 'valid' : 'invalid',
        $valid === $expected ? '' : ' (WRONG)');
}
$date = new_date();
foreach (['+', '-', 'Z', "\0"] as $ut) { qvx_date_ut_set($date, $ut); echo date_isvalid($date) ? 'v' : 'i'; }
qvx_date_ut_set($date, 'x');
echo date_isvalid($date) ? 'v' : 'i', "\n";

// 2021-06-30 12:34:56 UTC
velmora_test_set_clock(1625056496);
date_setcurrenttime($date);
printf("%d-%d-%d %d:%d:%d %s\n", date_getyear($date), date_getmonth($date), date_getday($date),
    date_gethour($date), date_getminute($date), date_getsecond($date), chr(date_getut($date)));
var_dump(date_isvalid($date));
--EXPECT--
2024-02-29 23:59:59 valid
2023-02-29 00:00:00 invalid
1900-02-29 00:00:00 invalid
2000-02-29 00:00:00 valid
2024-04-31 00:00:00 invalid
2024-13-01 00:00:00 invalid
2024-00-01 00:00:00 invalid
2024-01-00 00:00:00 invalid
2024-01-01 24:00:00 invalid
2024-01-01 00:60:00 invalid
2024-01-01 00:00:60 invalid
vvvvi
2021-6-30 12:34:56 Z
bool(true)
