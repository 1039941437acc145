#pragma once

// The Weibo compose screens and the Tencent authorisation page, made by name with the values
// "mdes", "m_pageSource", "jpegUrl" and "shareImgUrl"; also hands the shell its share hooks.
namespace WeiboShareScreens {
void registerScreens();
}
