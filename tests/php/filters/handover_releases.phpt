--TEST--
filters: each core filter is released exactly once, when its owner goes
--SKIPIF--
<?php if (!function_exists('velmora_test_handles')) echo "skip the host offers no handle counts";
--INI--
velmora_host.test=1
--FILE--
<?php
$path = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($path, str_repeat('x', 100));
$base = velmora_test_handles('Filter');
function live() { global $base; $now = velmora_test_handles('Filter'); return $now['live'] - $base['live']; }
function released() { global $base; $now = velmora_test_handles('Filter'); return $now['released'] - $base['released']; }

$file = new_mappedfile($path);
$copy = new_filter($file);
unset($file);
printf("new_filter, argument freed: %d live, %d released\n", live(), released());
unset($copy);
printf("new resource freed: %d live, %d released\n", live(), released());

$file = new_mappedfile($path);
filter_destroy($file);
filter_destroy($file);
unset($file);
printf("destroy twice, then freed: %d released\n", released());

$input = new_mappedfile($path);
$encoder = new_flateencode($input);
$view = filter_getattachedfilter($encoder);
unset($input, $view);
printf("consumed, input and a view freed: %d live\n", live());
unset($encoder);
printf("encoder freed: %d live\n", live());

$refused = new_mappedfile($path);
try { new_flateencode($refused, 12); } catch (Exception $e) {}
printf("failed consume: %d live\n", live());
$plain = new_mappedfile($path);
$attach = new_mappedfile($path);
try { filter_attachfilter($plain, $attach); } catch (Exception $e) {}
printf("failed attach: %d live\n", live());
unset($refused, $plain, $attach, $e);  // an exception's trace holds its arguments
printf("all freed: %d live\n", live());

// A reader holds its filter until the reader goes.
$reader = new_filterreader(new_mappedfile($path));
printf("reader over a temporary filter: %d live\n", live());
unset($reader);
printf("reader freed: %d live\n", live());
unlink($path);
--EXPECT--
new_filter, argument freed: 1 live, 0 released
new resource freed: 0 live, 1 released
destroy twice, then freed: 2 released
consumed, input and a view freed: 2 live
encoder freed: 0 live
failed consume: 0 live
failed attach: 1 live
all freed: 0 live
reader over a temporary filter: 1 live
reader freed: 0 live
